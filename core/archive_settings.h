#pragma once
// The project's settings for archives fit for a release: a version, the
// archives' names and a folder around their entries made from templates,
// symbolic links kept as links, and a checksums file. Each one unset is
// today's behaviour; the templates' rules are the same wherever a name is made
// from them, and a project whose templates make no usable names is refused.
#include <string>
#include <string_view>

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
// The one value of Links.
inline constexpr const char* kKeepLinks = "keep";

struct ArchiveSettings {
  std::string version;       // fills {version}
  std::string archive_name;  // a template; empty: Appname + "p.zip" ...
  std::string root_folder;   // a template; empty: the entries at the top
  bool keep_links = false;   // symbolic links stored as links, links to folders listed
  std::string checksums;     // a template of the checksums file's name; empty: none

  // Any of them set: the project file has the section, and every archive
  // carries the digest of what went in.
  bool Any() const {
    return !version.empty() || !archive_name.empty() || !root_folder.empty() || keep_links || !checksums.empty();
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
// ArchiveName filled in, or Appname + "p.zip" ... without it.
std::string ArchiveFileName(const ArchiveSettings& settings, const std::string& appname, int category);
// The folder every entry of that archive stands in, without a "/"; "" for none.
std::string RootFolderName(const ArchiveSettings& settings, const std::string& appname, int category);
// The checksums file's name, without its directory; "" for none.
std::string ChecksumsFileName(const ArchiveSettings& settings, const std::string& appname);

// The first fault of the settings with this application name, named by its
// key ("ArchiveName: ..."): a template with an unknown placeholder, one that
// makes an empty name, "." or "..", or a name with "/", "\" or a control
// character; archive names that two categories share; a checksums file named
// as an archive. Empty when there is none.
Message ArchiveSettingsProblem(const ArchiveSettings& settings, const std::string& appname);
// Throws ArchiveSettingsError with that fault.
void CheckArchiveSettings(const ArchiveSettings& settings, const std::string& appname);

// Reads a stored Links value: "" (follow, as always) or "keep", in any
// letter case; false with `problem` set for any other.
bool ParseLinksValue(std::string_view value, bool& keep, Message& problem);

}  // namespace zq
