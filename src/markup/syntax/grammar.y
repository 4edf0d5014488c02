/* The grammar of the markup, for both engines. The scanner tells the dialects apart by the tokens that it returns.
 *
 * Plain text is no symbol: it is the value of the tag or the `$` that follows it. A node's line is the scanner's at
 * the reduction, and pages see it in messages, so this stays LALR(1) with default reductions.
 */

%require "3.6"
%define api.pure full
%define api.prefix {markup_}
%define api.token.prefix {TOKEN_}
%param {markup::Parser& parser}

/* Both are a blank after the test of a `when`, which is shifted. */
%expect 2

%code requires {
#include "markup/syntax/syntax_tree.h"

namespace markup {
class Parser;
}
}

%code {
#include "markup/syntax/parser.h"
#include "utils/debug_log.h"

#define YYMAXDEPTH 10000

/* Ends the parse when a check has failed and given its message. */
#define CHECK(passed) if (!(passed)) YYABORT

using namespace markup;
using enum Construct;

static int markup_lex(MARKUP_STYPE* value, Parser& parser)
{
    const Token token = parser.nextToken();
    value->text = token.text;
    return token.kind;
}

static void markup_error(Parser&, const char* text)
{
    DEBUG_DETAIL(TSIPROCESSOR, "yyerror(): %s\n", text);
}
}

%union {
    const markup::Text* text;
    markup::Expression* expression;
    markup::Items* items;
    markup::Statement* statement;
    markup::Branch* branch;
    markup::Assignment* assignment;
    markup::Chain<markup::Statement> statements;
    markup::Chain<markup::Branch> branches;
    markup::Chain<markup::Assignment> assignments;
}

%token END 0
%token REMOVE INCLUDE CHOOSE WHEN OTHERWISE VARS TRY ATTEMPT EXCEPT COMMENT PARAM FOREACH LANGUAGE SET ASSIGN DEBUG
%token OUTTEXT EVAL FUNCDEF RETURN BREAK THROW
%token ONERROR TEXT TEST SRC ALT MATCHNAME MAXWAIT TTL NOSTORE VCX STYLESHEET METHOD ENTITY APPENDHEADER SETHEADER
%token REMOVEHEADER ITEM COLLECTION VERSION NAMEATTR TYPEATTR VALUEATTR
%token CONTINUE VARTYPE CLOSETAG ENDTAG SPC EQUAL RANGEOP CLOSEREMOVE
%token <text> OPENTSI CLOSETSI OPENHIDDEN CLOSEHIDDEN CLOSEOUTTEXT CLOSEEVAL '$'
%token <text> ID FUNCTION STRING EMPTYSTRING NUM

%left LOGICALOROP
%left LOGICALANDOP
%left '|'
%left '^'
%left '&'
%left CONTAINSOP ICONTAINSOP MATCHESOP IMATCHESOP
%left '<' '>' EQUALOP NOTEQUALOP LESSEQUALOP GREATEREQUALOP
%left SHIFTRIGHTOP SHIFTLEFTOP
%left '+' '-' '*' '/' '%'
%left TIGHTMULTIPLYOP TIGHTDIVIDEOP TIGHTMODULOOP /* `* / %` of the second generation */
%precedence UNARY

%type <text> include_open include_close param_open foreach_open foreach_close eval_open funcdef_open funcdef_name
%type <text> funcdef_close opt_matchname plain_value
%type <expression> texts operand atomic expr var var_name func argument item_attr collection_attr
%type <items> args dict_items
%type <statement> statement element remove comment language outtext hidden vars try choose include eval set assign
%type <statement> foreach funcdef return
%type <branch> attempt except when opt_otherwise
%type <assignment> param
%type <statements> statements body opt_body
%type <branches> whens
%type <assignments> params_block

%%

page
    : error      { parser.fail(SyntaxMessage::Error); YYABORT; }
    | statements { parser.finish($1); }
    | %empty     { parser.finish({}); }
    ;

statements
    : statement            { parser.note(Esi); $$ = {}; $$.append($1); }
    | statements statement { $$ = $1; $$.append($2); }
    ;

statement : element | remove ;

body
    : element      { $$ = {}; $$.append($1); }
    | body element { $$ = $1; $$.append($2); }
    ;

opt_body
    : body
    | %empty { $$ = {}; }
    ;

element
    : comment | language | outtext | hidden | vars | try | choose | include | eval | set | assign | foreach | funcdef
    | return
    | var                     { $$ = parser.insertion(Keep_Var, $1); }
    | func                    { $$ = parser.insertion(Keep_Func, $1); }
    | OPENTSI DEBUG empty_end { $$ = parser.statement(Construct::Debug, $1, markup::Debug{}); }
    | OPENTSI THROW empty_end { $$ = parser.statement(Try_Throw, $1, Throw{}); }
    | OPENTSI BREAK empty_end { CHECK(parser.mayBreak()); $$ = parser.statement(Construct::Break, $1, markup::Break{}); }
    ;

/* ---- Elements that hold text or a body */

remove
    : OPENTSI REMOVE tag_end remove_rest { $$ = parser.statement(Construct::Remove, $1, markup::Remove{}); }
    ;

remove_rest
    : CLOSEREMOVE
    | CLOSETSI REMOVE tag_end
    | texts CLOSETSI REMOVE tag_end
    ;

comment
    : OPENTSI COMMENT spaces TEXT equals texts empty_end
        { $$ = parser.statement(Construct::Comment, $1, markup::Comment{}); }
    ;

language
    : OPENTSI LANGUAGE spaces VERSION equals STRING empty_end
        { $$ = parser.statement(Construct::Language, $1, markup::Language{}); }
    ;

outtext
    : OPENTSI OUTTEXT tag_end CLOSEOUTTEXT { $$ = parser.statement(Construct::Text, $1, TextBlock{$4}); }
    ;

hidden
    : OPENHIDDEN opt_body CLOSEHIDDEN { $$ = parser.statement(Construct::Hidden, $1, markup::Hidden{{$2, $3}}); }
    ;

vars
    : OPENTSI VARS tag_end opt_body CLOSETSI VARS tag_end
        { $$ = parser.statement(Vars_OpenForm, $1, VarsBlock{{$4, $5}}); }
    | OPENTSI VARS spaces NAMEATTR equals STRING empty_end
        { $$ = parser.statement(Vars_ClosedForm, $1, Insertion{parser.reference($6, nullptr)}); }
    ;

/* ---- Branches */

try
    : OPENTSI TRY tag_end attempt except CLOSETSI TRY tag_end
        { $$ = parser.statement(Construct::Try, $1, markup::Try{$4, $5}); }
    | OPENTSI TRY tag_end attempt CLOSETSI TRY tag_end
        { $$ = parser.statement(Try_Attempt, $1, markup::Try{$4, nullptr}); }
    ;

attempt
    : OPENTSI ATTEMPT tag_end opt_body CLOSETSI ATTEMPT tag_end { $$ = parser.branch(Try_Attempt, $1, {$4, $5}); }
    ;

except
    : OPENTSI EXCEPT tag_end opt_body CLOSETSI EXCEPT tag_end { $$ = parser.branch(Try_Except, $1, {$4, $5}); }
    ;

choose
    : OPENTSI CHOOSE tag_end whens opt_otherwise CLOSETSI CHOOSE tag_end
        { $$ = parser.statement(Construct::Choose, $1, markup::Choose{$4, $5}); }
    ;

whens
    : when       { $$ = {}; $$.append($1); }
    | whens when { $$ = $1; $$.append($2); }
    ;

when
    : OPENTSI WHEN spaces TEST equals expr opt_matchname tag_end opt_body CLOSETSI WHEN tag_end
        { $$ = parser.branch(Choose_When, $1, {$9, $10}, $6, $7); }
    ;

opt_matchname
    : %empty                         { $$ = nullptr; }
    | spaces                         { $$ = nullptr; }
    | spaces MATCHNAME equals STRING { parser.note(Choose_When_Matchname); $$ = $4; }
    ;

opt_otherwise
    : %empty { $$ = nullptr; }
    | OPENTSI OTHERWISE tag_end opt_body CLOSETSI OTHERWISE tag_end
        { $$ = parser.branch(Choose_Otherwise, $1, {$4, $5}); }
    ;

/* ---- Includes and evals */

include
    : include_open include_attrs empty_end                          { CHECK($$ = parser.include($1, {})); }
    | include_open include_attrs tag_end include_close
        {
            DEBUG_VERBOSE(TSIPROCESSOR, "include: open form of include without any embedded params used\n");
            CHECK($$ = parser.include($1, {}));
        }
    | include_open include_attrs tag_end params_block include_close { CHECK($$ = parser.include($1, $4)); }
    ;

include_open  : OPENTSI INCLUDE { parser.note(Construct::Include); $$ = $1; } ;
include_close : CLOSETSI INCLUDE tag_end ;

params_block
    : param              { $$ = {}; $$.append($1); }
    | params_block param { $$ = $1; $$.append($2); }
    ;

param      : param_open set_attrs empty_end { CHECK($$ = parser.param()); } ;
param_open : OPENTSI PARAM { parser.setTag().beginParam(); $$ = $1; } ;

include_attrs : include_attr | include_attrs include_attr ;

include_attr
    : spaces SRC equals texts            { CHECK(parser.includeTag().src(parser.endingHere($4))); }
    | spaces ALT equals texts            { CHECK(parser.includeTag().alt(parser.endingHere($4))); }
    | spaces STYLESHEET equals texts     { CHECK(parser.includeTag().stylesheet($4)); }
    | spaces METHOD equals operand       { CHECK(parser.includeTag().method($4)); }
    | spaces ENTITY equals operand       { CHECK(parser.includeTag().entity($4)); }
    | spaces SETHEADER equals operand    { parser.includeTag().setHeader($4); }
    | spaces APPENDHEADER equals operand { parser.includeTag().appendHeader($4); }
    | spaces REMOVEHEADER equals operand { parser.includeTag().removeHeader($4); }
    | spaces VCX equals expr             { parser.includeTag().vcx($4); }
    | spaces ONERROR equals CONTINUE     { CHECK(parser.includeTag().onerror()); }
    | spaces MAXWAIT equals plain_value  { CHECK(parser.includeTag().maxwait($4->bytes)); }
    | spaces NOSTORE equals plain_value  { CHECK(parser.includeTag().noStore($4->bytes)); }
    | spaces TTL equals plain_value      { CHECK(parser.includeTag().ttl($4->bytes)); }
    ;

plain_value : STRING | EMPTYSTRING ;

/* Like `texts`, but the first generation takes one piece only. */
operand
    : atomic                                                  { $$ = parser.texts($1); }
    | operand { CHECK(parser.mayExtendOperand()); } atomic    { $$ = parser.appendPiece($1, $3); }
    ;

eval
    : eval_open tag_end CLOSEEVAL       { $$ = parser.statement(Eval, $1, EvalBlock{$3}); }
    | eval_open include_attrs empty_end { CHECK($$ = parser.evalInclude($1)); }
    ;

eval_open : OPENTSI EVAL { CHECK(parser.mayEval()); $$ = $1; } ;

/* ---- Assignments */

set
    : OPENTSI SET set_attrs empty_end                           { CHECK($$ = parser.setVariable(Set, $1, nullptr, nullptr)); }
    | OPENTSI SET set_attrs tag_end CLOSETSI SET tag_end        { CHECK($$ = parser.setVariable(Set, $1, nullptr, $5)); }
    | OPENTSI SET set_attrs tag_end texts CLOSETSI SET tag_end  { CHECK($$ = parser.setVariable(Set, $1, $5, $6)); }
    ;

assign
    : OPENTSI ASSIGN set_attrs empty_end                            { CHECK($$ = parser.setVariable(Assign, $1, nullptr, nullptr)); }
    | OPENTSI ASSIGN set_attrs tag_end CLOSETSI ASSIGN tag_end      { CHECK($$ = parser.setVariable(Assign, $1, nullptr, $5)); }
    | OPENTSI ASSIGN set_attrs tag_end expr CLOSETSI ASSIGN tag_end { CHECK($$ = parser.setVariable(Assign, $1, $5, $6)); }
    ;

set_attrs : set_attr | set_attrs set_attr ;

set_attr
    : spaces NAMEATTR equals STRING              { CHECK(parser.setTag().name($4, nullptr)); }
    | spaces NAMEATTR equals STRING '{' expr '}' { parser.note(Assign_Lval); CHECK(parser.setTag().name($4, $6)); }
    | spaces VALUEATTR equals expr               { CHECK(parser.setTag().value($4)); }
    | spaces TYPEATTR equals VARTYPE             { CHECK(parser.setTag().type()); }
    ;

/* ---- Loops and functions */

foreach
    : foreach_open item_attr collection_attr tag_end opt_body foreach_close
        { parser.note(Construct::Foreach); $$ = parser.statement(Foreach_AnyForm, $1, markup::Foreach{$2, $3, {$5, $6}}); }
    | foreach_open collection_attr item_attr tag_end opt_body foreach_close
        { $$ = parser.statement(Foreach_AnyForm, $1, markup::Foreach{$3, $2, {$5, $6}}); }
    | foreach_open collection_attr tag_end opt_body foreach_close
        { $$ = parser.statement(Foreach_AnyForm, $1, markup::Foreach{nullptr, $2, {$4, $5}}); }
    ;

foreach_open    : OPENTSI FOREACH { parser.enterLoop(); $$ = $1; } ;
foreach_close   : CLOSETSI FOREACH tag_end { parser.leaveLoop(); $$ = $1; } ;
item_attr       : spaces ITEM equals expr { $$ = $4; } ;
collection_attr : spaces COLLECTION equals expr { $$ = $4; } ;

funcdef
    : funcdef_open funcdef_name tag_end opt_body funcdef_close
        { $$ = parser.statement(Funcdef, $1, FunctionDefinition{$2, {$4, $5}}); }
    ;

funcdef_open  : OPENTSI FUNCDEF { CHECK(parser.enterFunction()); $$ = $1; } ;
funcdef_name  : spaces NAMEATTR equals STRING { $$ = $4; } ;
funcdef_close : CLOSETSI FUNCDEF tag_end { parser.leaveFunction(); $$ = $1; } ;

return
    : OPENTSI RETURN spaces VALUEATTR equals expr empty_end
        { CHECK(parser.mayReturn()); $$ = parser.statement(Funcdef_Return, $1, Return{$6}); }
    | OPENTSI RETURN empty_end
        { CHECK(parser.mayReturn()); $$ = parser.statement(Funcdef_Return, $1, Return{nullptr}); }
    ;

/* ---- Expressions */

texts
    : atomic       { $$ = parser.texts($1); }
    | texts atomic { $$ = parser.appendPiece($1, $2); }
    ;

atomic
    : plain_value        { $$ = parser.leaf(Atomic_String, StringLiteral{$1}); }
    | NUM                { $$ = parser.leaf(Atomic_Num, NumberLiteral{$1}); }
    | '[' args ']'       { parser.note(Atomic_List); $$ = parser.withItems(ListLiteral{*$2}); }
    | '{' dict_items '}' { parser.note(Atomic_Dict); $$ = parser.withItems(DictionaryLiteral{*$2}); }
    | var                { parser.note(Atomic_Var); $$ = $1; }
    | func               { parser.note(Atomic_Func); $$ = $1; }
    ;

var
    : '$' '(' var_name ')'          { $$ = $3; $$->preText = $1; }
    | '$' '(' var_name '|' expr ')' { $$ = parser.withFallback($3, $5); $$->preText = $1; }
    ;

var_name
    : ID              { $$ = parser.reference($1, nullptr); }
    | ID '{' expr '}' { $$ = parser.reference($1, $3); }
    ;

func
    : '$' FUNCTION '(' args ')' { $$ = parser.withItems(Call{*$4, $2}); $$->preText = $1; }
    ;

args
    : %empty            { $$ = parser.items(); }
    | argument          { $$ = parser.appendItem(parser.items(), $1); }
    | args ',' argument { $$ = parser.appendItem($1, $3); }
    ;

argument
    : expr
    | expr RANGEOP expr { $$ = parser.operation(Op_Range, Operator::Range, $1, $3); }
    ;

dict_items
    : %empty                       { $$ = parser.items(); }
    | expr ':' expr                { $$ = parser.appendItem(parser.appendItem(parser.items(), $1), $3); }
    | dict_items ',' expr ':' expr { $$ = parser.appendItem(parser.appendItem($1, $3), $5); }
    ;

expr
    : atomic
    | '(' expr ')'              { parser.note(Op_Parens); $$ = $2; }
    | '-' expr %prec UNARY      { $$ = parser.operation(Op_Minus, Operator::Negate, $2); }
    | '~' expr %prec UNARY      { $$ = parser.operation(Op_Unot, Operator::Complement, $2); }
    | '!' expr %prec UNARY      { $$ = parser.operation(Op_Boolnot, Operator::Not, $2); }
    | expr '&' expr             { $$ = parser.operation(Op_Bitand, Operator::BitAnd, $1, $3); }
    | expr '|' expr             { $$ = parser.operation(Op_Bitor, Operator::BitOr, $1, $3); }
    | expr '^' expr             { $$ = parser.operation(Op_Bitxor, Operator::BitXor, $1, $3); }
    | expr LOGICALANDOP expr    { $$ = parser.operation(Op_Logicaland, Operator::LogicalAnd, $1, $3); }
    | expr LOGICALOROP expr     { $$ = parser.operation(Op_Logicalor, Operator::LogicalOr, $1, $3); }
    | expr SHIFTRIGHTOP expr    { $$ = parser.operation(Op_Shiftr, Operator::ShiftRight, $1, $3); }
    | expr SHIFTLEFTOP expr     { $$ = parser.operation(Op_Shiftl, Operator::ShiftLeft, $1, $3); }
    | expr '<' expr             { $$ = parser.operation(Op_Less, Operator::Less, $1, $3); }
    | expr '>' expr             { $$ = parser.operation(Op_Greater, Operator::Greater, $1, $3); }
    | expr EQUALOP expr         { $$ = parser.operation(Op_Equal, Operator::Equal, $1, $3); }
    | expr LESSEQUALOP expr     { $$ = parser.operation(Op_Lessequal, Operator::LessEqual, $1, $3); }
    | expr GREATEREQUALOP expr  { $$ = parser.operation(Op_Greaterequal, Operator::GreaterEqual, $1, $3); }
    | expr NOTEQUALOP expr      { $$ = parser.operation(Op_Notequal, Operator::NotEqual, $1, $3); }
    | expr CONTAINSOP expr      { $$ = parser.operation(Op_Contains, Operator::Has, $1, $3); }
    | expr ICONTAINSOP expr     { $$ = parser.operation(Op_Icontains, Operator::HasIgnoringCase, $1, $3); }
    | expr MATCHESOP expr       { $$ = parser.operation(Op_Matches, Operator::Matches, $1, $3); }
    | expr IMATCHESOP expr      { $$ = parser.operation(Op_Imatches, Operator::MatchesIgnoringCase, $1, $3); }
    | expr '+' expr             { $$ = parser.operation(Op_Add, Operator::Add, $1, $3); }
    | expr '-' expr             { $$ = parser.operation(Op_Subtract, Operator::Subtract, $1, $3); }
    | expr '*' expr             { $$ = parser.operation(Op_Multiply, Operator::Multiply, $1, $3); }
    | expr '/' expr             { $$ = parser.operation(Op_Divide, Operator::Divide, $1, $3); }
    | expr '%' expr             { $$ = parser.operation(Op_Modulo, Operator::Modulo, $1, $3); }
    | expr TIGHTMULTIPLYOP expr { $$ = parser.operation(Op_Multiply, Operator::Multiply, $1, $3); }
    | expr TIGHTDIVIDEOP expr   { $$ = parser.operation(Op_Divide, Operator::Divide, $1, $3); }
    | expr TIGHTMODULOOP expr   { $$ = parser.operation(Op_Modulo, Operator::Modulo, $1, $3); }
    ;

/* ---- Punctuation inside a tag */

spaces    : SPC | spaces SPC ;
tag_end   : ENDTAG | spaces ENDTAG ;
empty_end : CLOSETAG | spaces CLOSETAG ;
equals    : EQUAL | spaces EQUAL | EQUAL spaces | spaces EQUAL spaces ;
