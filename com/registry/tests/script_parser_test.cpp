// The parser against tables of scripts: each construct with the tree it gives
// (written in the canonical form of testing/script_writer.h) and each kind of error
// with its line.
#include "com/registry/script_parser.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "testing/row_label.h"
#include "testing/script_writer.h"

namespace tessavel::com {
namespace {

using testing::LabelName;
using testing::PrintRow;
using testing::WriteRegistryScript;

// The canonical form doubles "%", as a script must: '100%%' is the name 100%.
struct ParseCase {
  // Serves as the row's name in the test list and in failure messages.
  const char* label;
  std::wstring script;
  std::wstring tree;
  // The default lets rows that use no replacements leave the field out.
  Replacements replacements = {};
};

// In HKCR{Key{{A-B}{C}}Other} the brace after Key is followed by another brace and opens a block,
// while {A-B} and {C} are names. In '%%%APPID%%%' the first pair gives one percent, %APPID% gives
// {A} and the last pair gives another percent: the data is %{A}%, which the canonical form writes
// as '%%{A}%%'. A row whose values and keys alternate is expected with the values first, as the
// tree keeps them in separate lists.
const ParseCase kParseCases[] = {
    {"empty script", L"", L""},
    {"white space only", L" \t\r\n\v\f ", L""},
    {"bare key", L"HKCR { Key }", L"HKCR { 'Key' }"},
    {"quoted key, two quotes for one", L"HKCR { 'O''Brien''s key' }", L"HKCR { 'O''Brien''s key' }"},
    {"quoted text keeps spaces, braces, = and line breaks",
     L"HKCR { 'a { b } = c' = s 'line 1\r\nline 2' }", L"HKCR { 'a { b } = c' = s 'line 1\r\nline 2' }"},
    {"braced identifier as a bare name",
     L"HKCR { {0231F1B0-7198-4951-9750-FB241BF138A4} = s 'x' }",
     L"HKCR { '{0231F1B0-7198-4951-9750-FB241BF138A4}' = s 'x' }"},
    {"block braces beside names without white space", L"HKCR{Key{{A-B}{C}}Other}",
     L"HKCR { 'Key' { '{A-B}' '{C}' } 'Other' }"},
    {"tokens without white space", L"HKCR{A=s'x'{val v=s'y'}}", L"HKCR { 'A' = s 'x' { val 'v' = s 'y' } }"},
    {"white space of every kind", L"HKCR\r\n{\tA\v=\fs  'x'\r\n\r\n}", L"HKCR { 'A' = s 'x' }"},
    {"default value and named values",
     L"HKCR { Key = s 'Default' { val Name = s 'a' val 'Spaced Name' = s 'it''s' val '' = s 'unnamed' } }",
     L"HKCR { 'Key' = s 'Default' { val 'Name' = s 'a' val 'Spaced Name' = s 'it''s' val '' = s 'unnamed' } }"},
    {"NoRemove and ForceRemove, nested",
     L"HKCR { NoRemove A { ForceRemove B = s 'x' { C { D } } } E }",
     L"HKCR { NoRemove 'A' { ForceRemove 'B' = s 'x' { 'C' { 'D' } } } 'E' }"},
    {"values and keys keep their own order",
     L"HKCR { K { val b = s '1' Z val a = s '2' Y } }",
     L"HKCR { 'K' { val 'b' = s '1' val 'a' = s '2' 'Z' 'Y' } }"},
    {"words in any case", L"hkcr { noremove A { FORCEREMOVE B = S 'x' { VaL v = s 'y' } } }",
     L"HKCR { NoRemove 'A' { ForceRemove 'B' = s 'x' { val 'v' = s 'y' } } }"},
    {"quoted words are names", L"HKCR { 'val' 'NoRemove' { val 's' = s 'x' } HKCR }",
     L"HKCR { 'val' 'NoRemove' { val 's' = s 'x' } 'HKCR' }"},
    {"long root name", L"HKEY_CLASSES_ROOT { A }", L"HKCR { 'A' }"},
    {"several root blocks, empty ones too", L"HKCR { A } HKCR { } HKCR { B { } }",
     L"HKCR { 'A' } HKCR { } HKCR { 'B' }"},
    {"replacement anywhere, also making structure",
     L"HKCR { '%APPID%' = s 'at %Module%' %Nested% }",
     L"HKCR { '{A}' = s 'at C:\\O''Brien\\x.dll' 'Sub' { val 'v' = s 'z' } }",
     {{L"APPID", L"{A}"}, {L"Module", L"C:\\O''Brien\\x.dll"}, {L"Nested", L"Sub { val v = s 'z' }"}}},
    {"names match in any case, the first one counts", L"HKCR { '%appid%' }", L"HKCR { 'first' }",
     {{L"AppId", L"first"}, {L"APPID", L"second"}}},
    {"%% is one percent", L"HKCR { '100%%' = s '%%%APPID%%%' }", L"HKCR { '100%%' = s '%%{A}%%' }",
     {{L"APPID", L"{A}"}}},
    {"a value is not searched for replacements", L"HKCR { '%Outer%' }", L"HKCR { '%%Inner%%' }",
     {{L"Outer", L"%Inner%"}, {L"Inner", L"no"}}},
};

// GoogleTest finds this overload by the type of its argument, so it has to stay in the same
// namespace as ParseCase. Without it a failing row would be printed as raw bytes.
void PrintTo(const ParseCase& row, std::ostream* out) { PrintRow(row, out); }

// The class holds nothing; it ties the test body to the rows that INSTANTIATE_TEST_SUITE_P
// supplies.
class ParseTable : public ::testing::TestWithParam<ParseCase> {};

TEST_P(ParseTable, GivesTree) {
  const ParseCase& c = GetParam();
  RegistryScript script;
  ScriptParseError error;
  // A refused script ends the test here, with the parser's line and message, since there is no
  // tree worth comparing after that.
  ASSERT_TRUE(ParseRegistryScript(c.script, c.replacements, script, error))
      << c.label << ": line " << error.line << ": " << ::testing::PrintToString(error.message);
  // Comparing the written form instead of the structures makes a failure show two readable
  // scripts. It also means that a difference the writer does not express would go unnoticed here.
  EXPECT_EQ(WriteRegistryScript(script), c.tree) << c.label;
}

// Each row runs as a test of its own under a name made from its label, so one failing construct
// does not hide the others.
INSTANTIATE_TEST_SUITE_P(Constructs, ParseTable, ::testing::ValuesIn(kParseCases), LabelName<ParseCase>);

// Lines count from 1. The message is matched by a part of its text, so its wording around that
// part can change without touching the row.
struct ErrorCase {
  const char* label;
  std::wstring script;
  unsigned line;
  std::wstring messagePart;
  Replacements replacements = {};
};

const ErrorCase kErrorCases[] = {
    {"unclosed key block names its brace", L"HKCR\r\n{\r\n  A\r\n  {\r\n    B\r\n", 4, L"never closed"},
    {"unclosed root block names its brace", L"HKCR\n{\n  A\n", 2, L"never closed"},
    {"missing '{' after the root", L"HKCR\n  A", 2, L"expected '{' after HKCR"},
    {"missing '=' after a value name", L"HKCR\n{\n  A { val V s 'x' }\n}", 3, L"expected '=' after the value name 'V'"},
    {"value type other than s", L"HKCR {\n  A = d '1'\n}", 2, L"'d' is not supported: only s (REG_SZ)"},
    {"missing value type", L"HKCR {\n\n  A = 'x' }", 3, L"expected the value type s"},
    {"unquoted value data", L"HKCR { A = s x }", 1, L"expected quoted text"},
    {"unknown replacement", L"HKCR\n{\n  '%NOPE%'\n}", 3, L"unknown replacement %NOPE%"},
    {"percent without its closing one", L"HKCR {\n  '50% off'\n}", 2, L"no closing '%'"},
    {"closing percent only on the next line", L"HKCR { '50%\n  more %' }", 1, L"no closing '%'"},
    {"unterminated quote", L"HKCR\n{\n  'abc\n}\n", 3, L"never closed"},
    {"unterminated quote after a key", L"HKCR {\n  A\n  'x }", 3, L"never closed"},
    {"unterminated quote where a root is expected", L"HKCR { }\n'", 2, L"never closed"},
    {"stray '}' after the last block", L"HKCR { A }\n}", 2, L"expected a root key such as HKCR, found '}'"},
    {"stray word before the first block", L"Key\nHKCR { }", 1, L"expected a root key"},
    {"stray '=' where an entry starts", L"HKCR {\n  = s 'x' }", 2, L"expected a key name, 'val' or '}', found '='"},
    {"block without a key name", L"HKCR { { A } }", 1, L"found '{'"},
    {"second '=' after a default value", L"HKCR { A = s 'x' = s 'y' }", 1, L"found '='"},
    {"value entry directly in a root block", L"HKCR { val V = s 'x' }", 1, L"needs an enclosing key"},
    {"NoRemove without a key name", L"HKCR { NoRemove }", 1, L"expected a key name after NoRemove"},
    {"two removal words", L"HKCR { NoRemove ForceRemove A }", 1, L"expected a key name after NoRemove"},
    {"val without a name", L"HKCR { A { val = s 'x' } }", 1, L"expected a value name after 'val'"},
    {"other root keys are refused", L"HKCR { }\nHKLM { A }", 2, L"'HKLM' is not supported"},
    {"empty key name", L"HKCR { '' }", 1, L"may not be empty"},
    {"key name with a backslash", L"HKCR {\n  'a\\b' }", 2, L"may not contain '\\'"},
    {"lines count in the script as written, not as replaced", L"HKCR { '%TwoLines%'\n}\n}", 3,
     L"found '}'", {{L"TwoLines", L"a\nb\nc"}}},
};

void PrintTo(const ErrorCase& row, std::ostream* out) { PrintRow(row, out); }

class ErrorTable : public ::testing::TestWithParam<ErrorCase> {};

TEST_P(ErrorTable, NamesLineAndCause) {
  const ErrorCase& c = GetParam();
  RegistryScript script;
  // The tree starts with one block in it, so the last check proves that a refusal clears the
  // caller's tree. With an empty tree to begin with, it would pass even if the parser never
  // touched it.
  script.blocks.resize(1);
  ScriptParseError error;
  ASSERT_FALSE(ParseRegistryScript(c.script, c.replacements, script, error)) << c.label;
  EXPECT_EQ(error.line, c.line) << c.label << ": " << ::testing::PrintToString(error.message);
  EXPECT_NE(error.message.find(c.messagePart), std::wstring::npos)
      << c.label << ": " << ::testing::PrintToString(error.message);
  EXPECT_TRUE(script.blocks.empty()) << c.label << ": a refused script must leave no half tree";
}

INSTANTIATE_TEST_SUITE_P(Errors, ErrorTable, ::testing::ValuesIn(kErrorCases), LabelName<ErrorCase>);

// Builds a chain of keys, one inside the other. A depth of 2 gives "HKCR { K { K { } } }": the
// root and both keys open a block, so the closing loop runs once more than the opening one.
std::wstring NestedKeys(unsigned depth) {
  std::wstring script = L"HKCR {";
  for (unsigned i = 0; i < depth; ++i) script += L" K {";
  for (unsigned i = 0; i <= depth; ++i) script += L" }";
  return script;
}

TEST(ParseRegistryScript, AcceptsNestingUpToTheRegistryLimitAndNoDeeper) {
  RegistryScript script;
  ScriptParseError error;
  // The limit counts keys and leaves the root block out: exactly kMaximumKeyNesting keys inside
  // one another are accepted, and one more is refused.
  EXPECT_TRUE(ParseRegistryScript(NestedKeys(kMaximumKeyNesting), {}, script, error)) << error.line;
  EXPECT_FALSE(ParseRegistryScript(NestedKeys(kMaximumKeyNesting + 1), {}, script, error));
  // Makes sure that the refusal comes from the depth and not from a mistake in the generated
  // script.
  EXPECT_NE(error.message.find(L"nested deeper"), std::wstring::npos);
}

}  // namespace
}  // namespace tessavel::com
