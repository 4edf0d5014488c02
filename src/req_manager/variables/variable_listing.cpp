/*
 * Turns one variable into a line of text and adds it only if the list stays within the size
 * ceiling.
 */
#include "req_manager/variables/variable_listing.h"

#include "pyemul/values.h"

bool listVariable(std::string& listing, std::string_view name, DObject* value)
{
    // Starts before the conversion, so that it also notices a ceiling reached while the text is
    // made.
    const SizeCeiling::Watch ceiling;
    const Ref<DString> text = DObject::staticStr(value);
    if (ceiling.reached() || !SizeCeiling::admitsText(listing.size() + name.size() + textOf(text.get()).size()))
        return false;
    listing.append(name).append(": ").append(textOf(text.get())).append("\n");
    return true;
}
