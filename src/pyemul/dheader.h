#pragma once

#include "pyemul/ddict.h"

#include <string>
#include <string_view>

/// A structured text (a header value, a query string, a form body) as a dictionary of strings. Its text form is the
/// raw text as it came. The `add` functions give 0, or -1 for an empty text and at the size ceiling.
class DHeader final : public DDict {
public:
    using Decoder = std::string (*)(std::string_view);

    /// `decoder`, when there is one, is applied to each name and value of `addPairsList`; they then end at a NUL.
    static Ref<DHeader> newDHeader(char separator, Decoder decoder = nullptr);

    /// Adds the items between separators, each as its own key and value.
    int addList(std::string_view text);

    /// Adds the name=value pairs between separators. A name that repeats holds the list of its values.
    int addPairsList(std::string_view text);

    /// Starts afresh with "browser", "os" and, where the text gives one, "version".
    int addUserAgent(std::string_view text);

    /// Replaces the raw text by the session string that the entries spell.
    void formSessionString();

    void clear();

    Ref<DString> str() override;
    DHeader* asDHeader() override { return this; }

private:
    DHeader(char separator, Decoder decoder);
    ~DHeader() override;

    bool writeRepr(ReprWriter& out) override;

    void appendRawText(std::string_view text);
    std::string_view takeItem(std::string_view& rest) const;
    Ref<DString> decoded(std::string_view text) const;

    const char m_separator;
    const Decoder m_decoder;
    std::string m_rawText;
    Ref<DString> m_rawValue; ///< `m_rawText` as a value, made when first asked for.
};
