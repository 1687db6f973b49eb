// The text table: lookups of present and missing entries, the exact bytes of texts with blanks,
// line feeds and full-width characters, and that the two languages of every item agree on their
// printf conversions, so that no format call reads an argument that is not there.
#include <string>
#include <vector>

#include "settings/AppGlobals.h"
#include "settings/TextTable.h"
#include "settings/TextTableData.h"
#include "SettingsFixture.h"

namespace {

// The conversions of a printf format in order ("%d", "%7.4f", ...), "%%" left out.
std::vector<std::string> Conversions(const std::string& format) {
  const std::string flags = "-+ #0", digits = "0123456789*", lengths = "hlLzjt";
  const std::string kinds = "diouxXeEfFgGaAcspn";
  std::vector<std::string> found;
  for (std::size_t i = 0; i < format.size(); ++i) {
    if (format[i] != '%') continue;
    std::size_t j = i + 1;
    if (j < format.size() && format[j] == '%') {
      i = j;
      continue;
    }
    while (j < format.size() && flags.find(format[j]) != std::string::npos) ++j;
    while (j < format.size() && digits.find(format[j]) != std::string::npos) ++j;
    if (j < format.size() && format[j] == '.')
      for (++j; j < format.size() && digits.find(format[j]) != std::string::npos;) ++j;
    while (j < format.size() && lengths.find(format[j]) != std::string::npos) ++j;
    // A '%' that starts no conversion is kept as it stands, so a stray one is compared too.
    const std::size_t end = (j < format.size() && kinds.find(format[j]) != std::string::npos) ? j + 1 : j;
    found.push_back(format.substr(i, end - i));
    i = end - 1;
  }
  return found;
}

}  // namespace

TEST(TextTable, ConversionScanner) {
  EXPECT_EQ(Conversions("X=(%7.4f)mm; %d%% of %s"), (std::vector<std::string>{"%7.4f", "%d", "%s"}));
  EXPECT_EQ(Conversions("COM%d,%d"), (std::vector<std::string>{"%d", "%d"}));
  EXPECT_TRUE(Conversions("100%%").empty());
}

TEST(TextTable, Lookups) {
  struct Case {
    int group, item, language;
    const char* text;
  };
  const Case cases[] = {
      {9, 1, 0, "Idle mode"},
      {9, 1, 1, "空闲"},
      {0, 0, 1, "打开"},
      {1, 3, 0, "Size of Page "},
      {1, 18, 0, "Total："},
      {2, 7, 0, "Destination \nAddress:"},
      {4, 2, 1, "删除设备 "},
      {6, 15, 1, "\n\n自动发送模式 已取消"},
      {8, 12, 0, " 10 "},
      {9, 9, 1, "串口COM%d,%d,8位,无校验    "},
      {16, 3, 0, "Reminder!Do not set cutting point Or The already set cutting point has been deleted"},
      // Missing entries: a group past 16, items past the end, gaps, other languages.
      {17, 0, 0, ""},
      {1, 19, 0, ""},
      {0, 1, 0, ""},
      {11, 0, 0, ""},
      {12, 5, 0, ""},
      {12, 5, 1, ""},
      {15, 18, 0, ""},
      {15, 19, 1, ""},
      {9, 0, 0, ""},
      {9, 1, 2, ""},
      {9, 1, -1, ""},
      {-1, 0, 0, ""},
      {9, -1, 0, ""},
      {0x7fffffff, 0x7fffffff, 0, ""},
      {9, 0x7fffffff, 1, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.group << "," << c.item << "," << c.language);
    EXPECT_EQ(GetUIText(c.group, c.item, c.language), c.text);
  }
}

TEST(TextTable, CurrentLanguageIsTakenAtEachCall) {
  const int saved = g_language;
  g_language = 0;
  const std::string& english = GetUIText(9, 1);
  g_language = 1;
  const std::string& chinese = GetUIText(9, 1);
  EXPECT_EQ(english, "Idle mode");
  EXPECT_EQ(chinese, "空闲");
  g_language = 7;
  EXPECT_EQ(GetUIText(9, 1), "");
  g_language = saved;
}

TEST(TextTable, EveryItemHasBothLanguagesWithTheSameConversions) {
  ASSERT_GT(kTextEntryCount, 0u);
  for (std::size_t i = 0; i < kTextEntryCount; ++i) {
    const TextEntry& e = kTextEntries[i];
    SCOPED_TRACE(testing::Message() << e.group << "," << e.item);
    EXPECT_GE(e.group, 0);
    EXPECT_LE(e.group, 16);
    EXPECT_NE(std::string(e.english), "");
    EXPECT_NE(std::string(e.chinese), "");
    EXPECT_EQ(Conversions(e.english), Conversions(e.chinese));
    EXPECT_EQ(GetUIText(e.group, e.item, 0), e.english);
    EXPECT_EQ(GetUIText(e.group, e.item, 1), e.chinese);
    if (i > 0) {  // sorted and unique, so no row hides another
      const TextEntry& p = kTextEntries[i - 1];
      EXPECT_TRUE(p.group < e.group || (p.group == e.group && p.item < e.item));
    }
  }
}
