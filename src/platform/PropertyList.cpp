/*
 * Looks up members of a dictionary value and names the value types for messages.
 */
#include "platform/PropertyList.h"

namespace halcyonite::platform {

const PropertyList* PropertyList::find(std::string_view key) const
{
    const Dictionary* dictionary = asDictionary();
    if (!dictionary)
        return nullptr;
    // The map's transparent comparator takes the view without building a string. The result points
    // into this tree and lasts only as long as that member does.
    auto found = dictionary->find(key);
    return found == dictionary->end() ? nullptr : &found->second;
}

const char* PropertyList::typeName(Type type)
{
    switch (type) {
    case Type::boolean: return "boolean";
    case Type::integer: return "integer";
    case Type::real: return "real";
    case Type::string: return "string";
    case Type::date: return "date";
    case Type::data: return "data";
    case Type::array: return "array";
    case Type::dictionary: return "dictionary";
    }
    return "unknown";
}

} // namespace halcyonite::platform
