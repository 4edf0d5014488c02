#pragma once

#include "pyemul/dsequence.h"
#include "utils/allocators/pooled_object.h"

#include <cstddef>
#include <memory>
#include <string_view>

/// An immutable string of bytes, NULs allowed. Strings that operations make have the UTF-8 flag clear.
class DString final : public DSequence, public VCX::PooledObject<DString> {
public:
    /// A copy of `text`. Never null.
    static Ref<DString> newDString(std::string_view text, bool utf8 = false);

    /// A string of `size` bytes for its maker to fill through `data`; null at the size ceiling.
    static Ref<DString> newUnfilled(uint64_t size);

    /// Null at the size ceiling.
    static Ref<DString> concat(std::string_view left, std::string_view right);

    /// Replaces `left` by `left` + `right`; by null unless both are strings.
    static void Concat(Ref<DObject>& left, DObject* right);
    static void ConcatAndDel(Ref<DObject>& left, Ref<DObject> right) { Concat(left, right.get()); }

    /// The hash of a string value that holds `text`.
    static int32_t hashText(std::string_view text);

    std::string_view view() const { return {c_str(), m_nSize}; }
    const char* c_str() const { return m_longText ? m_longText.get() : m_shortText; }

    /// For the maker of a string that nobody else holds yet. A string can only shrink.
    char* data() { return m_longText ? m_longText.get() : m_shortText; }
    void setSize(std::size_t nSize);

    /// When the right operand of `cmp` has the flag, the order is by code point. A string that is shared between
    /// threads keeps the flag it was made with.
    bool isUtf8() const { return m_utf8; }
    void setUtf8(bool utf8);

    /// The text `count` times; null for a null count and at the size ceiling.
    Ref<DString> multiply(const DInt* count) const;

    /// `mymemreplace`, but always a new string.
    Ref<DString> replace(const DString* oldText, const DString* newText, int count);

    /// The pieces between separators, or between runs of white space when `separator` is null, after at most `maxSplit`
    /// cuts (no limit when negative). Null when `separator` is empty or no string, and at the size ceiling.
    Ref<DList> stringSplit(DObject* separator, int maxSplit) const;
    static Ref<DList> splitWhitespace(std::string_view text, int maxSplit);

    bool isTrue() const override { return m_nSize != 0; }
    int getSize() const override { return static_cast<int>(m_nSize); }
    int cmp(DObject* other) const override;
    int32_t computeHash() const override { return hashText(view()); }
    Ref<DString> str() override { return shareRef(this); }
    DString* asDString() override { return this; }

    Ref<DObject> getSeqItem(int index) override;
    /// Negative positions count as 0.
    Ref<DObject> getSlice(int begin, int end) override;
    Ref<DList> getList() override;

private:
    static constexpr std::size_t kMaxShortText = 29;

    DString(std::size_t size, bool utf8);

    bool writeRepr(ReprWriter& out) override;

    bool m_utf8;
    char m_shortText[kMaxShortText + 1];
    std::size_t m_nSize;
    std::unique_ptr<char[]> m_longText;
};

/// Replaces the first `count` occurrences of `pattern`, all when it is negative. `text` itself when there is nothing to
/// replace or `pattern` is empty; null at the size ceiling.
Ref<DString> mymemreplace(DString& text, std::string_view pattern, std::string_view substitute, int count);

/// The bytes of a string value; none for null and for any other value.
inline std::string_view textOf(DObject* value)
{
    const DString* string = asDStringOrNull(value);
    return string ? string->view() : std::string_view();
}
