/*
 * Holds the feature names in one place, as two lists that take a macro and apply it to each name,
 * so that an enum, a name table and a table of constructs can be generated from them.
 * `ESIFeatures::Code` expands the language list first and the function list right after it,
 * counting from 0: `Esi` is 0, `Remove` 1, `Text` 2. The name table uses the same order, which is
 * why a code can serve as its index. A name inserted in the middle shifts the codes after it.
 */
#pragma once

// The features of the markup and the built-in functions, in the order of their codes. Each list calls `X` per name.

// clang-format off
#define ESI_LANGUAGE_FEATURES(X) \
    X(Esi) X(Remove) X(Text) X(Comment) X(Hidden) X(Vars_OpenForm) X(Vars_ClosedForm) X(Choose) X(Choose_When) \
    X(Choose_Otherwise) X(Choose_When_Matchname) X(Try) X(Try_Throw) X(Try_Attempt) X(Try_Except) X(Keep_Var) \
    X(Keep_Func) X(Language) X(Set) X(Assign) X(Debug) X(Foreach) X(Eval) X(Funcdef) X(Funcdef_Return) X(Break) \
    X(Atomic_Func) X(Atomic_Var) X(Atomic_String) X(Atomic_Num) X(Atomic_List) X(Atomic_Dict) X(Op_Minus) \
    X(Op_Parens) X(Op_Unot) X(Op_Boolnot) X(Op_Bitand) X(Op_Bitor) X(Op_Bitxor) X(Op_Logicaland) X(Op_Logicalor) \
    X(Op_Shiftr) X(Op_Shiftl) X(Op_Less) X(Op_Greater) X(Op_Lessequal) X(Op_Greaterequal) X(Op_Equal) \
    X(Op_Notequal) X(Op_Contains) X(Op_Icontains) X(Op_Matches) X(Op_Imatches) X(Op_Add) X(Op_Subtract) \
    X(Op_Multiply) X(Op_Divide) X(Op_Modulo) X(Op_Range) X(Include) X(Include_Params) X(Include_Alt) \
    X(Include_Ttl) X(Include_Onerror) X(Include_Maxwait) X(Include_Nostore) X(Include_Vcx) X(Include_Stylesheet) \
    X(Include_Method) X(Include_Entity) X(Include_Setheader) X(Include_Appendheader) X(Include_Removeheader) \
    X(Assign_Lval)

// These names go into the enum and the name table, but not into the table that maps constructs to
// codes, so adding a `ConstructSet` does not set them. `Last` follows the final name, so its value
// is the number of names in both lists.
#define ESI_FUNCTION_FEATURES(X) \
    X(Function_Dollar) X(Function_Dquote) X(Function_Squote) X(Function_Exists) X(Function_Is_Empty) \
    X(Function_Http_Time) X(Function_Last_Rand) X(Function_Rand) X(Function_Add_Header) \
    X(Function_Add_Cachebusting_Header) X(Function_Set_Response_code) X(Function_Set_Redirect) \
    X(Function_Strftime) X(Function_Time) X(Function_Url_Encode) X(Function_Url_Decode) X(Function_Html_Encode) \
    X(Function_Html_Decode) X(Function_List_Delitem) X(Function_Len) X(Function_String_Split) \
    X(Function_Stream_Get_Hostname) X(Function_Stream_Get_Path) X(Function_Stream_Rewrite_Ext) \
    X(Function_Stream_Get_Type) X(Function_Stream_Get_Serial) X(Function_Bin_Int) X(Function_Str) X(Function_Int) \
    X(Function_Convert_From_Unicode) X(Function_Convert_To_Unicode) X(Function_Index) X(Function_Rindex) \
    X(Function_Join) X(Function_Strip) X(Function_Lstrip) X(Function_Rstrip) X(Function_Replace) \
    X(Function_Substr) X(Function_Lower) X(Function_Upper) X(Function_Generate_Dist_Auth) X(Function_Digest_Md5) \
    X(Function_Digest_Md5_Hex) X(Function_Base64_Encode) X(Function_Base64_Decode)
// clang-format on
