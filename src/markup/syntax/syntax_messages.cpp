#include "markup/syntax/syntax_messages.h"

#include "common/util/invariant.h"

#include <algorithm>
#include <iterator>

namespace markup {
namespace {

struct Row {
    SyntaxMessage message;
    const char* format;
};

using enum SyntaxMessage;

// clang-format off
constexpr Row kMessages[] = {
    {Error,                 "[1000]: Line %d. Error.\n"},
    {UnknownTag,            "[1001]: Line %d. Unrecognized ESI tag.\n"},
    {UnknownAttribute,      "[1002]: Line %d. Unrecognized ESI attribute.\n"},
    {UnknownClosingTag,     "[1003]: Line %d. Unrecognized ESI closing tag.\n"},
    {BadInclude,            "[1004]: Line %d. Badly constructed include tag.\n"},
    {BadVariableName,       "[1005]: Line %d. Illegal character in variable name.\n"},
    {UnknownVariableType,   "[1006]: Line %d. Unknown variable type.\n"},
    {SecondName,            "[1008]: Line %d. More then one name attribute in a <esi:set> tag. \n"},
    {SecondType,            "[1009]: Line %d. More then one type attribute in a <esi:set> or <esi:assign> tag. \n"},
    {SecondValue,           "[1010]: Line %d. More then one value attribute in a <esi:set> or <esi:assign> tag. \n"},
    {IncompleteSet,         "[1011]: Line %d. One or more attributes are missing for the SET tag.\n"},
    {NumberExpected,        "[1012]: Line %d. Expecting a numerical value for attribute.\n"},
    {BadFunctionName,       "[1013]: Line %d. Invalid character in function name.\n"},
    {SecondParamName,       "[1016]: Line %d, More than one name attribute in a <esi:param> tag. \n"},
    {SecondParamValue,      "[1017]: Line %d, More than one value attribute in a <esi:param> tag. \n"},
    {BadParam,              "[1018]: Line %d. Badly constructed <esi:param> tag.\n"},
    {IncompleteParam,       "[1019]: Line %d. One or more attributes are missing for the <esi:param> tag.\n"},
    {EmptyAttribute,        "[1020]: Line %d. A specified attribute must have a value\n"},
    {NoRuleMatches,         "[1024]: Line %d. No rule matches syntax.\n"},
    {NestedFunction,        "[1025]: Line %d, An <esi:function> definition cannot be nested inside another <esi:function> definition\n"},
    {EvalInFunction,        "[1026]: Line %d, An <esi:eval> statement cannot be nested inside an <esi:function> definition\n"},
    {ReturnOutsideFunction, "[1027]: Line %d, An <esi:return> statement must be contained in an <esi:function>\n"},
    {BreakOutsideLoop,      "[1028]: Line %d, An <esi:break> statement must be contained in a loop\n"},
};
// clang-format on

} // namespace

const char* formatOf(SyntaxMessage message)
{
    const Row* row = std::ranges::find(kMessages, message, &Row::message);
    FRAG_ASSERT(row != std::end(kMessages));
    return row->format;
}

} // namespace markup
