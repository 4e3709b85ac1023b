// What a caller hands the packer and gets back: the job a project describes,
// the result's summary and sizes.
#include "output/pack_job.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "platform/error.h"

namespace zq {
namespace {

using ::testing::ThrowsMessage;

TEST(PackJobFor, ArchivesNamedLikeTheBatchFilesAndAppnameRule) {
  Project project;
  project.SourcePath = "/src";
  project.Appname = "demo";
  project.DestPath = "/dist/";
  project.Categories[1].Assign({"x"});
  const PackJob job = PackJobFor(project);
  EXPECT_EQ(job.archives, (std::array<std::string, kCategoryCount>{"/dist/demop.zip", "/dist/demoh.zip", "/dist/demod.zip",
                                                       "/dist/demos.zip"}));
  EXPECT_EQ(job.source_dir, "/src");
  // A relative source directory is the project file's, wherever the program stands.
  project.SourcePath = "src";
  project.ProjectFile = "/home/u/proj/demo.qln";
  EXPECT_EQ(PackJobFor(project).source_dir, "/home/u/proj/src");
  project.Appname = "a/b";
  EXPECT_THAT([&] { PackJobFor(project); }, ThrowsMessage<Error>("Cannot create file /dist/a/bh.zip"));
}

TEST(PackSummary, NumbersAndSizes) {
  const std::pair<uint64_t, const char*> sizes[] = {
      {0, "0 bytes"}, {1, "1 byte"}, {999, "999 bytes"}, {1000, "1.0 KB"}, {56'700'000, "56.7 MB"},
      {999'960, "1.0 MB"}, {4'300'000'000, "4.3 GB"},
  };
  for (const auto& [bytes, text] : sizes) EXPECT_EQ(ByteSizeText(bytes), text) << bytes;
  EXPECT_EQ(GroupedNumber(1234), "1,234");
  EXPECT_EQ(GroupedNumber(100), "100");
  EXPECT_EQ(GroupedNumber(1234567), "1,234,567");
}

}  // namespace
}  // namespace zq
