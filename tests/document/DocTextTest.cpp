// The document's preparation of raw plot text: the default pen and the blank rule.
#include "model/document/DocText.h"

#include <gtest/gtest.h>

namespace {

TEST(DocText, DefaultPen) {
  struct Case { std::string in, out; };
  const Case cases[] = {
      {"IN;PU0,0;", "IN;SP1;PU0,0;"},
      {"IN;PU0,0;IN;PD1,1;", "IN;PU0,0;IN;SP1;PD1,1;"},  // after the last IN;
      {"PU0,0;", "SP1;PU0,0;"},
      {"", "SP1;"},
      {"IN;SP2;PU0,0;", "IN;SP2;PU0,0;"},
      {"IN;LBSPOT\x03;", "IN;LBSPOT\x03;"},  // "SP" anywhere, inside a label too
  };
  for (const Case& c : cases) {
    std::string text = c.in;
    InsertDefaultPen(text);
    EXPECT_EQ(text, c.out) << c.in;
  }
}

TEST(DocText, DefaultPenNearTheSizeLimit) {
  std::string text(9502689, '0');
  text.replace(0, 3, "IN;");
  InsertDefaultPen(text);
  EXPECT_EQ(text.size(), 9502693u);
  EXPECT_EQ(text.compare(0, 7, "IN;SP1;"), 0);
}

TEST(DocText, BlankRule) {
  struct Case { std::string in, out; };
  const Case cases[] = {
      {"PD 300 400;", "PD,300,400;"},
      {"PD300   400;", "PD300,  400;"},          // a run of blanks gives one comma
      {"  PU10 20;", "  PU10,20;"},              // leading blanks stay
      {"PU10,20;", "PU10,20;"},                  // no blank: unchanged
      {"LBA B  C\x03PD1 2;", "LBA B  C\x03PD1,2;"},  // label texts keep their blanks
      {"DT#;LBx y#PA3 4;", "DT#;LBx y#PA3,4;"},  // the terminator set by DT
      {"DT#;IN;LBx y\x03PA3 4;", "DT#;IN;LBx y\x03PA3,4;"},  // IN resets it
      {"DT#;SC;LBa b\x03 1 2", "DT#;SC;LBa b\x03,1,2"},
      {"L B a b\x03", "L B a b\x03"},            // blanks between the letters of a command
      {"P D 1 2;", "P D,1,2;"},
      // "DL" names no command: both letters are passed over, so "LB" starts no label here.
      {"IN;SP1;PU0,0;DLBab cd\x03PD 10 10;", "IN;SP1;PU0,0;DLBab,cd\x03PD,10,10;"},
  };
  for (const Case& c : cases) {
    std::string text = c.in;
    ApplyBlankRule(text);
    EXPECT_EQ(text, c.out) << c.in;
  }
}

TEST(DocText, BlankRuleReachesTheEndAfterThePenInsertion) {
  std::string text = "IN;PU0 0;PD3 4;";
  InsertDefaultPen(text);
  ApplyBlankRule(text);
  EXPECT_EQ(text, "IN;SP1;PU0,0;PD3,4;");
}

}  // namespace
