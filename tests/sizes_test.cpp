// Sizes and counts as messages: the English text is the packer's, byte for
// byte, and the number stays a name that no translation changes.
#include "output/sizes.h"

#include <gtest/gtest.h>

#include "platform/message_patterns.h"

namespace zq {
namespace {

TEST(Sizes, ByteSizeSaysWhatByteSizeTextSays) {
  // Units step by 1000 and the step looks at the rounded value: 999,949 is 999.9 KB, but 999,960
  // would round to 1000.0 KB and so becomes 1.0 MB. The largest 64-bit count stays in PB, with
  // more than three digits before the point.
  const std::pair<uint64_t, const char*> sizes[] = {
      {0, "0 bytes"},          {1, "1 byte"},           {999, "999 bytes"},         {1000, "1.0 KB"},
      {56'700'000, "56.7 MB"}, {999'949, "999.9 KB"},    {999'960, "1.0 MB"},       {4'300'000'000, "4.3 GB"},
      {7'000'000'000'000, "7.0 TB"}, {UINT64_MAX, "18446.7 PB"},
  };
  for (const auto& [bytes, text] : sizes) {
    EXPECT_EQ(ByteSize(bytes).English(), text) << bytes;
    EXPECT_EQ(ByteSize(bytes).English(), ByteSizeText(bytes)) << bytes;
  }
  const Message mb = ByteSize(56'700'000);
  EXPECT_STREQ(mb.pattern(), msg::kMegabytes.english());
  ASSERT_EQ(mb.parts().size(), 1u);
  EXPECT_EQ(mb.parts()[0].name(), "56.7");
}

TEST(Sizes, PackSummarySaysWhatTheSummarySays) {
  // Each pair is a category's file count and archive size. A count of zero means that no archive
  // was made, and categories past the end of the list keep their defaults.
  auto result = [](std::vector<std::pair<uint64_t, uint64_t>> made) {
    PackResult r;
    for (size_t c = 0; c < made.size(); ++c) {
      r.archives[c].made = made[c].first > 0;
      r.archives[c].files = made[c].first;
      r.archives[c].size = made[c].second;
    }
    return r;
  };
  const std::pair<PackResult, const char*> cases[] = {
      {result({}), "0 archives, 0 files, 0 bytes"},
      {result({{1, 1}}), "1 archive, 1 file, 1 byte"},
      {result({{1234, 56'700'000}}), "1 archive, 1,234 files, 56.7 MB"},
      {result({{1, 500}, {0, 0}, {1, 600}}), "2 archives, 2 files, 1.1 KB"},
      {result({{1, 10}, {2, 20}, {3, 30}, {4, 40}}), "4 archives, 10 files, 100 bytes"},
  };
  for (const auto& [r, text] : cases) {
    EXPECT_EQ(PackSummary(r).English(), text);
    EXPECT_EQ(PackSummary(r).English(), r.Summary());
  }
}

}  // namespace
}  // namespace zq
