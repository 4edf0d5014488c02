#pragma once

#include <list>
#include <map>
#include <optional>
#include <string>
#include <string_view>

/// The pairs of one Cookie header, in order. Names compare exactly, and may repeat.
class Cookies {
public:
    /// Takes every piece of `header`, also one without a name, a value or a '=': the client's cookies are not ours to
    /// drop.
    explicit Cookies(std::string_view header);
    Cookies(const Cookies&) = delete;
    Cookies& operator=(const Cookies&) = delete;

    /// Adds "name=value" or, unless `allowDuplicate`, gives the value to the first pair of that name.
    /// False, with nothing changed, when the text lacks a name or a value.
    bool insert(std::string_view text, bool allowDuplicate);

    /// Removes the first pair of that name, if any.
    void delByName(std::string_view name);

    std::size_t getNum() const { return m_pairs.size(); }

    /// The value for a Cookie header: the pairs joined by "; ".
    std::string print() const;

private:
    struct Pair {
        explicit Pair(std::string_view text);

        std::string name;
        std::optional<std::string> value; ///< Nothing for a piece without '='.
    };
    using Index = std::multimap<std::string_view, std::list<Pair>::iterator>;

    void append(Pair pair);
    Index::iterator find(std::string_view name);

    std::list<Pair> m_pairs;
    Index m_byName; ///< Pairs of one name stand in header order.
};
