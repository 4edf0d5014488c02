#pragma once

#include <bitset>
#include <cstddef>
#include <cstdint>

namespace markup {

/// The things that a page can use. The engines make their feature records from them.
enum class Construct : uint8_t {
    Esi, ///< Any statement at page level.
    Remove,
    Text,
    Comment,
    Hidden,
    Vars_OpenForm,
    Vars_ClosedForm,
    Choose,
    Choose_When,
    Choose_Otherwise,
    Choose_When_Matchname,
    Try, ///< Only with an `except`.
    Try_Throw,
    Try_Attempt,
    Try_Except,
    Keep_Var,  ///< A reference as a statement.
    Keep_Func, ///< A call as a statement.
    Language,
    Set,
    Assign,
    Assign_Lval, ///< A name with a key.
    Debug,
    Foreach, ///< Only with `item` before `collection`.
    Foreach_AnyForm,
    Eval,
    Funcdef,
    Funcdef_Return,
    Break,
    Include,
    Include_Params,
    Include_Alt,
    Include_Ttl,
    Include_TtlWithoutUnit,
    Include_Onerror,
    Include_Maxwait,
    Include_Nostore,
    Include_Vcx,
    Include_Stylesheet,
    Include_Method,
    Include_Entity,
    Include_Setheader,
    Include_Appendheader,
    Include_Removeheader,
    Atomic_Func,
    Atomic_Var,
    Atomic_String,
    Atomic_Num,
    Atomic_List,
    Atomic_Dict,
    Op_Any, ///< Any operator; parentheses are none.
    Op_Minus,
    Op_Parens,
    Op_Unot,
    Op_Boolnot,
    Op_Bitand,
    Op_Bitor,
    Op_Bitxor,
    Op_Logicaland,
    Op_Logicalor,
    Op_Shiftr,
    Op_Shiftl,
    Op_Less,
    Op_Greater,
    Op_Equal,
    Op_Lessequal,
    Op_Greaterequal,
    Op_Notequal,
    Op_Contains,
    Op_Icontains,
    Op_Matches,
    Op_Imatches,
    Op_Add,
    Op_Subtract,
    Op_Multiply,
    Op_Divide,
    Op_Modulo,
    Op_Range,
    Count,
};

class ConstructSet {
public:
    void add(Construct construct) { m_bits.set(static_cast<std::size_t>(construct)); }
    bool has(Construct construct) const { return m_bits.test(static_cast<std::size_t>(construct)); }

private:
    std::bitset<static_cast<std::size_t>(Construct::Count)> m_bits;
};

} // namespace markup
