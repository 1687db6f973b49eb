// The raw plot text as the document prepares it for the reader: a pen for files that select
// none, and blanks between numbers turned into commas, so "PD 300 400" reads as two numbers.
#pragma once

#include <string>

// When the letter pair "SP" occurs nowhere, inserts "SP1;" right after the last "IN;" (at the
// very start when there is none). The text grows by four bytes.
void InsertDefaultPen(std::string& text);

// When the text holds a blank: leading blanks are kept, and from the first other byte to the
// end every blank that follows a byte other than a blank becomes ','. Label texts (from "LB" to
// its terminator, found with the reader's own rules) keep their blanks, and so do blanks between
// the two letters of a command.
void ApplyBlankRule(std::string& text);
