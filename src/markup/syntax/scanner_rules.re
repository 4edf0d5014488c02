// The scanner's rules, a function for each start condition. re2c turns them into state machines: the longest match
// wins, then the rule written first, and `*` is any one byte that no other rule takes.

#include "markup/syntax/grammar.h"
#include "markup/syntax/scanner.h"

namespace markup {

/*!re2c
    re2c:api = custom;
    re2c:api:style = free-form;
    re2c:yyfill:enable = 0;
    re2c:define:YYCTYPE = "unsigned char";
    re2c:define:YYPEEK = "m_cursor < m_limit ? *m_cursor : 0";
    re2c:define:YYSKIP = "++m_cursor;";
    re2c:define:YYBACKUP = "m_marker = m_cursor;";
    re2c:define:YYRESTORE = "m_cursor = m_marker;";
    re2c:define:YYLESSTHAN = "m_cursor >= m_limit";

    prefix     = "esi" | "tsi";
    openTag    = "<" prefix ":";
    closeTag   = "</" prefix ":";
    openHidden = "<!--" prefix;
    blanks     = [ \t\r]+ | "\n"+;
    tagEnd     = [ \t\r\n]* ">";
    identifier = [a-zA-Z_~] [a-zA-Z0-9_~]*;
*/

// What every condition starts from. `next` sees the end of the page before any rule does.
/*!rules:re2c:condition
    re2c:eof = 0;
    $ { return {}; }
*/

/*!rules:re2c:inTag
    blanks { return Token{TOKEN_SPC}; }
*/

// ---- Text between markup

/*!rules:re2c:startTag
    openTag { push(&Scanner::tagName); return withPreText(TOKEN_OPENTSI); }
*/

/*!rules:re2c:startComment
    openHidden { push(&Scanner::esiComment); return withPreText(TOKEN_OPENHIDDEN); }
*/

/*!rules:re2c:endTag
    closeTag { replace(&Scanner::closeTagName); return withPreText(TOKEN_CLOSETSI); }
*/

/*!rules:re2c:rawText
    * { return addRawText(); }
*/

Scanner::Match Scanner::page()
{
    /*!use:re2c:condition
        !use:startTag;
        !use:startComment;
        !use:rawText;
    */
}

Scanner::Match Scanner::block()
{
    /*!use:re2c:condition
        !use:endTag;
        !use:startTag;
        !use:startComment;
        "$"  { return beginDollar(); }
        "\\" { return addEscape(); }
        *    { return addBlockText(); }
    */
}

Scanner::Match Scanner::esiComment()
{
    /*!use:re2c:condition
        !use:startTag;
        "$"            { return beginDollar(); }
        "-->"          { pop(); return withPreText(TOKEN_CLOSEHIDDEN); }
        [^$<-]+ | [<-] { return addToRun(); }
    */
}

Scanner::Match Scanner::escaped()
{
    ++m_cursor;
    pop();
    return addToRun();
}

Scanner::Match Scanner::textBody()
{
    /*!use:re2c:condition
        !use:rawText;
        closeTag "text" tagEnd { pop(); return withPreText(TOKEN_CLOSEOUTTEXT); }
    */
}

Scanner::Match Scanner::evalBody()
{
    /*!use:re2c:condition
        !use:rawText;
        closeTag "eval" tagEnd { pop(); return withRun(TOKEN_CLOSEEVAL); }
    */
}

Scanner::Match Scanner::removeBody()
{
    /*!use:re2c:condition
        !use:rawText;
        closeTag "remove" tagEnd { pop(); return withPreText(TOKEN_CLOSEREMOVE); }
    */
}

// ---- Tags

/*!rules:re2c:bareElements
    "try"       { return Token{TOKEN_TRY}; }
    "attempt"   { return Token{TOKEN_ATTEMPT}; }
    "except"    { return Token{TOKEN_EXCEPT}; }
    "choose"    { return Token{TOKEN_CHOOSE}; }
    "otherwise" { return Token{TOKEN_OTHERWISE}; }
*/

Scanner::Match Scanner::tagName()
{
    /*!use:re2c:condition
        !use:inTag;
        !use:bareElements;
        "/>"       { pop(); return Token{TOKEN_CLOSETAG}; }
        ">"        { replace(&Scanner::block); return Token{TOKEN_ENDTAG}; }
        "debug"    { return Token{TOKEN_DEBUG}; }
        "vars"     { return beginElement(TOKEN_VARS); }
        "when"     { return beginElement(TOKEN_WHEN); }
        "include"  { return beginElement(TOKEN_INCLUDE); }
        "comment"  { return beginElement(TOKEN_COMMENT); }
        "language" { return beginElement(TOKEN_LANGUAGE); }
        "param"    { return beginElement(TOKEN_PARAM); }
        "foreach"  { return beginElement(TOKEN_FOREACH); }
        "function" { return beginElement(TOKEN_FUNCDEF); }
        "return"   { return beginElement(TOKEN_RETURN); }
        "break"    { return beginElement(TOKEN_BREAK); }
        "set"      { return beginElement(TOKEN_SET, &Scanner::block, &Scanner::rawValue); }
        "assign"   { return beginElement(TOKEN_ASSIGN, &Scanner::assignBody); }
        "eval"     { return beginElement(TOKEN_EVAL, &Scanner::evalBody); }
        "text"     { replace(&Scanner::textTag); return Token{TOKEN_OUTTEXT}; }
        "throw"    { return secondGeneration() ? beginElement(TOKEN_THROW) : stray(SyntaxMessage::UnknownTag); }
        "remove"   { if (secondGeneration()) replace(&Scanner::removeTag); return Token{TOKEN_REMOVE}; }
        *          { return stray(SyntaxMessage::UnknownTag); }
    */
}

Scanner::Match Scanner::closeTagName()
{
    /*!use:re2c:condition
        !use:inTag;
        !use:bareElements;
        ">"        { pop(); return Token{TOKEN_ENDTAG}; }
        "remove"   { return Token{TOKEN_REMOVE}; }
        "when"     { return Token{TOKEN_WHEN}; }
        "comment"  { return Token{TOKEN_COMMENT}; }
        "include"  { return Token{TOKEN_INCLUDE}; }
        "vars"     { return Token{TOKEN_VARS}; }
        "set"      { return Token{TOKEN_SET}; }
        "assign"   { return Token{TOKEN_ASSIGN}; }
        "foreach"  { return Token{TOKEN_FOREACH}; }
        "function" { return Token{TOKEN_FUNCDEF}; }
        "eval"     { return Token{TOKEN_EVAL}; }
        "text"     { return Token{TOKEN_OUTTEXT}; }
        *          { return stray(SyntaxMessage::UnknownClosingTag); }
    */
}

Scanner::Match Scanner::textTag()
{
    /*!use:re2c:condition
        !use:inTag;
        ">" { replace(&Scanner::textBody); return Token{TOKEN_ENDTAG}; }
        *   { return stray(SyntaxMessage::UnknownTag); }
    */
}

Scanner::Match Scanner::removeTag()
{
    /*!use:re2c:condition
        !use:inTag;
        ">" { replace(&Scanner::removeBody); return Token{TOKEN_ENDTAG}; }
        *   { return character(); }
    */
}

Scanner::Match Scanner::attributes()
{
    /*!use:re2c:condition
        !use:inTag;
        "/>"           { pop(); return Token{TOKEN_CLOSETAG}; }
        ">"            { replace(m_body); return Token{TOKEN_ENDTAG}; }
        "="            { return Token{TOKEN_EQUAL}; }
        ["]            { return openValue(); }
        "test"         { return attributeName(TOKEN_TEST, &Scanner::exprValue); }
        "vcx"          { return attributeName(TOKEN_VCX, &Scanner::exprValue); }
        "item"         { return attributeName(TOKEN_ITEM, &Scanner::exprValue); }
        "collection"   { return attributeName(TOKEN_COLLECTION, &Scanner::exprValue); }
        "name"         { return attributeName(TOKEN_NAMEATTR, &Scanner::nameValue); }
        "matchname"    { return attributeName(TOKEN_MATCHNAME, &Scanner::nameValue); }
        "onerror"      { return attributeName(TOKEN_ONERROR, &Scanner::onerrorValue); }
        "type"         { return attributeName(TOKEN_TYPEATTR, &Scanner::typeValue); }
        "value"        { return attributeName(TOKEN_VALUEATTR, m_valueAttribute); }
        "src"          { return attributeName(TOKEN_SRC); }
        "alt"          { return attributeName(TOKEN_ALT); }
        "text"         { return attributeName(TOKEN_TEXT); }
        "version"      { return attributeName(TOKEN_VERSION); }
        "maxwait"      { return attributeName(TOKEN_MAXWAIT); }
        "ttl"          { return attributeName(TOKEN_TTL); }
        "no-store"     { return attributeName(TOKEN_NOSTORE); }
        "stylesheet"   { return attributeName(TOKEN_STYLESHEET); }
        "method"       { return attributeName(TOKEN_METHOD); }
        "entity"       { return attributeName(TOKEN_ENTITY); }
        "appendheader" { return attributeName(TOKEN_APPENDHEADER); }
        "setheader"    { return attributeName(TOKEN_SETHEADER); }
        "removeheader" { return attributeName(TOKEN_REMOVEHEADER); }
        *              { return stray(SyntaxMessage::UnknownAttribute); }
    */
}

// ---- Attribute values

Scanner::Match Scanner::textValue()
{
    /*!use:re2c:condition
        "\\"        { return addEscape(); }
        "\n"        { return skipLineFeed(); }
        "$"         { m_valueIsEmpty = false; return beginDollar(); }
        [^\n"$\\]+  { return textValuePiece(); }
        ["]         { return closeTextValue(); }
    */
}

Scanner::Match Scanner::rawValue()
{
    /*!use:re2c:condition
        [^"]+ { return addToRun(); }
        ["]   { return closeString(); }
    */
}

/*!rules:re2c:wordValue
    ["]  { pop(); return {}; }
    "\n" { m_messages.trace(SyntaxMessage::NoRuleMatches, line() - 1); return {}; }
*/

Scanner::Match Scanner::nameValue()
{
    /*!use:re2c:condition
        !use:wordValue;
        identifier { return withMatch(TOKEN_STRING); }
        "{"        { push(&Scanner::subkey); return character(); }
        *          { return stray(SyntaxMessage::BadVariableName); }
    */
}

Scanner::Match Scanner::typeValue()
{
    /*!use:re2c:condition
        !use:wordValue;
        "string" | "expr" { return Token{TOKEN_VARTYPE}; }
        *                 { return stray(SyntaxMessage::UnknownVariableType); }
    */
}

/*!rules:re2c:skipBlanks
    blanks { return {}; }
*/

Scanner::Match Scanner::onerrorValue()
{
    /*!use:re2c:condition
        !use:skipBlanks;
        "continue" { return Token{TOKEN_CONTINUE}; }
        ["]        { pop(); return {}; }
        *          { return stray(SyntaxMessage::UnknownAttribute); }
    */
}

// ---- Expressions

/*!rules:re2c:expression
    !use:skipBlanks;
    "$"         { return beginDollar(); }
    [0-9]+      { return withMatch(TOKEN_NUM); }
    "'"         { push(&Scanner::quoted); return {}; }
    "'''"       { push(&Scanner::tripleQuoted); return {}; }
    ".."        { return Token{TOKEN_RANGEOP}; }
    "<<"        { return Token{TOKEN_SHIFTLEFTOP}; }
    ">>"        { return Token{TOKEN_SHIFTRIGHTOP}; }
    "&&"        { return Token{TOKEN_LOGICALANDOP}; }
    "||"        { return Token{TOKEN_LOGICALOROP}; }
    "=="        { return Token{TOKEN_EQUALOP}; }
    "<="        { return Token{TOKEN_LESSEQUALOP}; }
    ">="        { return Token{TOKEN_GREATEREQUALOP}; }
    "!="        { return Token{TOKEN_NOTEQUALOP}; }
    "*"         { return secondGeneration() ? Token{TOKEN_TIGHTMULTIPLYOP} : character(); }
    "/"         { return secondGeneration() ? Token{TOKEN_TIGHTDIVIDEOP} : character(); }
    "%"         { return secondGeneration() ? Token{TOKEN_TIGHTMODULOOP} : character(); }
    "has"       { return Token{TOKEN_CONTAINSOP}; }
    "has_i"     { return Token{TOKEN_ICONTAINSOP}; }
    "matches"   { return Token{TOKEN_MATCHESOP}; }
    "matches_i" { return Token{TOKEN_IMATCHESOP}; }
    [a-zA-Z] [a-zA-Z0-9_]* { return withMatch(TOKEN_STRING); }
    *           { return character(); }
*/

/*!rules:re2c:containers
    "{" { push(&Scanner::dict); return character(); }
    "[" { push(&Scanner::list); return character(); }
*/

Scanner::Match Scanner::exprValue()
{
    /*!use:re2c:condition
        !use:expression;
        !use:containers;
        ["] { pop(); return {}; }
    */
}

Scanner::Match Scanner::assignBody()
{
    /*!use:re2c:condition
        !use:expression;
        !use:containers;
        !use:endTag;
    */
}

Scanner::Match Scanner::arguments()
{
    /*!use:re2c:condition
        !use:expression;
        !use:containers;
        "(" { push(&Scanner::arguments); return character(); }
        ")" { pop(); return character(); }
    */
}

Scanner::Match Scanner::subkey()
{
    /*!use:re2c:condition
        !use:expression;
        "}" { pop(); return character(); }
    */
}

Scanner::Match Scanner::list()
{
    /*!use:re2c:condition
        !use:expression;
        !use:containers;
        "]" { pop(); return character(); }
    */
}

Scanner::Match Scanner::dict()
{
    /*!use:re2c:condition
        !use:expression;
        !use:containers;
        "}" { pop(); return character(); }
    */
}

Scanner::Match Scanner::quoted()
{
    /*!use:re2c:condition
        "\\"    { return addEscape(); }
        "'"     { return closeString(); }
        [^'\\]+ { return addToRun(); }
    */
}

Scanner::Match Scanner::tripleQuoted()
{
    /*!use:re2c:condition
        "'''" { return closeString(); }
        *     { addUpTo('\''); return {}; }
    */
}

// ---- References and calls

Scanner::Match Scanner::dollar()
{
    /*!use:re2c:condition
        !use:skipBlanks;
        "("        { replace(&Scanner::varName); return character(); }
        identifier { replace(&Scanner::funcOpen); return withMatch(TOKEN_FUNCTION); }
        *          { return stray(SyntaxMessage::BadFunctionName); }
    */
}

Scanner::Match Scanner::funcOpen()
{
    /*!use:re2c:condition
        !use:skipBlanks;
        "(" { replace(&Scanner::arguments); return character(); }
        *   { return character(); }
    */
}

Scanner::Match Scanner::varName()
{
    /*!use:re2c:condition
        !use:skipBlanks;
        ")"        { pop(); return character(); }
        "|"        { replace(&Scanner::arguments); return character(); }
        "{"        { push(&Scanner::subkey); return character(); }
        identifier { return withMatch(TOKEN_ID); }
        *          { return character(); }
    */
}

} // namespace markup
