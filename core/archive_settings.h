#pragma once
// The project's settings for archives fit for a release: a version, the
// archives' names and a folder around their entries made from templates,
// symbolic links kept as links, and a checksums file. Each one unset is
// today's behaviour; the templates' rules are the same wherever a name is made
// from them, and a project whose templates make no usable names is refused.
#include <string>
#include <string_view>
#include <vector>

#include "platform/error.h"
#include "platform/message.h"

namespace zq {

// The section and keys that hold them in the project file, and that the
// refusals name.
inline constexpr const char* kArchivesSection = "Archives";
inline constexpr const char* kVersionKey = "Version";
inline constexpr const char* kArchiveNameKey = "ArchiveName";
inline constexpr const char* kRootFolderKey = "RootFolder";
inline constexpr const char* kLinksKey = "Links";
inline constexpr const char* kChecksumsKey = "Checksums";
inline constexpr const char* kFormatsKey = "Formats";
// The one value of Links.
inline constexpr const char* kKeepLinks = "keep";

// The formats each category is packed in.
enum class ArchiveFormat { kZip, kTarGz, kTarXz, kTarZst };
inline constexpr ArchiveFormat kArchiveFormats[] = {ArchiveFormat::kZip, ArchiveFormat::kTarGz, ArchiveFormat::kTarXz,
                                                   ArchiveFormat::kTarZst};
// "zip", "tar.gz", "tar.xz", "tar.zst": the word of the Formats value, and
// the archive's extension after its ".".
const char* FormatWord(ArchiveFormat format);

struct ArchiveSettings {
  std::string version;       // fills {version}
  std::string archive_name;  // a template; empty: Appname + "p.zip" ...
  std::string root_folder;   // a template; empty: the entries at the top
  bool keep_links = false;   // symbolic links stored as links, links to folders listed
  std::string checksums;     // a template of the checksums file's name; empty: none
  std::vector<ArchiveFormat> formats;  // each once, in the order given; empty: ZIP only

  // The formats packed: ZIP alone when none is set.
  std::vector<ArchiveFormat> Formats() const {
    return formats.empty() ? std::vector<ArchiveFormat>{ArchiveFormat::kZip} : formats;
  }

  // Any of them set: the project file has the section, and every archive
  // carries the digest of what went in.
  bool Any() const {
    return !version.empty() || !archive_name.empty() || !root_folder.empty() || keep_links || !checksums.empty() ||
           !formats.empty();
  }
  bool operator==(const ArchiveSettings&) const = default;
};

// Settings whose templates make no usable names: the project file is one
// the program cannot work on, as with a rule it cannot read.
class ArchiveSettingsError : public Error {
 public:
  using Error::Error;
};

// `text` with its placeholders filled: {app} the application name,
// {version}, and for an archive's own name (`category` kProgram ... kSource)
// {letter} ("p", "h", "d", "s") and {category} ("program", "help", "data",
// "source"). False, with `problem` set, for an unknown placeholder or one
// with no value here (category -1: a name shared by every archive).
bool ExpandTemplate(std::string_view text, std::string_view app, std::string_view version, int category,
                    std::string& out, Message& problem);

// The file name of the archive of `category`, without its directory:
// ArchiveName filled in, or Appname + "p.zip" ... without it. In another
// format its extension stands in place of a last ".zip" (Appname +
// "p.tar.gz"), or follows the name that has none.
std::string ArchiveFileName(const ArchiveSettings& settings, const std::string& appname, int category,
                            ArchiveFormat format = ArchiveFormat::kZip);
// The folder every entry of that archive stands in, without a "/"; "" for none.
std::string RootFolderName(const ArchiveSettings& settings, const std::string& appname, int category);
// The checksums file's name, without its directory; "" for none.
std::string ChecksumsFileName(const ArchiveSettings& settings, const std::string& appname);

// The first fault of the settings with this application name, named by its
// key ("ArchiveName: ..."): a template with an unknown placeholder, one that
// makes an empty name, "." or "..", or a name with "/", "\" or a control
// character; archive names that two categories share; a checksums file named
// as an archive of any format. Empty when there is none.
Message ArchiveSettingsProblem(const ArchiveSettings& settings, const std::string& appname);
// Throws ArchiveSettingsError with that fault.
void CheckArchiveSettings(const ArchiveSettings& settings, const std::string& appname);

// Reads a stored Links value: "" (follow, as always) or "keep", in any
// letter case; false with `problem` set for any other.
bool ParseLinksValue(std::string_view value, bool& keep, Message& problem);

// Reads a stored Formats value: words separated by ",", blanks around them
// and letter case aside, each once in the order first given; "" is ZIP alone.
// False with `problem` set, named by the key, for an unknown word.
bool ParseFormatsValue(std::string_view value, std::vector<ArchiveFormat>& formats, Message& problem);
// The value as it is written: "zip,tar.zst".
std::string FormatsValue(const std::vector<ArchiveFormat>& formats);

}  // namespace zq
