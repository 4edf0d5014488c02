#pragma once

namespace markup {

/// The numbered messages of the scanner and the parser.
enum class SyntaxMessage {
    Error = 1000,
    UnknownTag = 1001,
    UnknownAttribute = 1002,
    UnknownClosingTag = 1003,
    BadInclude = 1004,
    BadVariableName = 1005,
    UnknownVariableType = 1006,
    SecondName = 1008,
    SecondType = 1009,
    SecondValue = 1010,
    IncompleteSet = 1011,
    NumberExpected = 1012,
    BadFunctionName = 1013,
    SecondParamName = 1016,
    SecondParamValue = 1017,
    BadParam = 1018,
    IncompleteParam = 1019,
    EmptyAttribute = 1020,
    NoRuleMatches = 1024,
    NestedFunction = 1025,
    EvalInFunction = 1026,
    ReturnOutsideFunction = 1027,
    BreakOutsideLoop = 1028,
};

/// The text of `message`, with one "%d" for the line.
const char* formatOf(SyntaxMessage message);

/// Where the messages of a parse go.
class MessageSink {
public:
    virtual void error(SyntaxMessage message, int line) = 0;
    /// Something was passed over, and the parse goes on.
    virtual void trace(SyntaxMessage message, int line) = 0;

protected:
    ~MessageSink() = default;
};

} // namespace markup
