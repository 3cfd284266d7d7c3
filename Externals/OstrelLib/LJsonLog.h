// What the JSON facade keeps for the tools: a log of named JSON entries (LJsonLog, which records
// nothing), the base of its entries (LJsonLogItem), and member attributes over the record listings
// (JsonPropertyExt::HaveAttribute).
//
// A record marks listed members with attribute types (any class, usually an empty tag) inside its
// struct, after its listing; a member may carry several attributes, one mark per attribute type:
//
//     struct Obsolete {};
//     struct UnitData {
//         std::string id;
//         int32_t hp = 0;
//         OSTREL_RECORD(UnitData, (id)(hp))
//         OSTREL_MEMBER_ATTRIBUTE(UnitData, Obsolete, (hp))
//     };
//
//     LRecord<UnitData>::ForEachMember([](auto member) {
//         JsonPropertyExt::HaveAttribute<Obsolete>(member);   // false for id, true for hp
//     });
//
// A mark covers the members of its own record. A derived record sees the marks of its base for the
// base's members unless it marks members with the same attribute type itself (its mark then decides
// for every member).
#pragma once

#include "Externals/OstrelLib/LEnum.h"
#include "Externals/OstrelLib/LReflect.h"
#include "Externals/OstrelLib/LTypeName.h"

#include <boost/preprocessor/seq/for_each.hpp>
#include <boost/preprocessor/stringize.hpp>

#include <cstdint>
#include <string>
#include <string_view>
#include <typeinfo>

#define OSTREL_MEMBER_ATTRIBUTE_NAME_(r, data, member) || member_ == BOOST_PP_STRINGIZE(member)

// Marks the listed members SEQ of record Type with the attribute type Attribute.
#define OSTREL_MEMBER_ATTRIBUTE(Type, Attribute, SEQ)                                                        \
    friend constexpr bool OstrelMemberHasAttribute(Type*, Attribute*, std::string_view member_)              \
    {                                                                                                        \
        return false BOOST_PP_SEQ_FOR_EACH(OSTREL_MEMBER_ATTRIBUTE_NAME_, _, SEQ);                           \
    }

namespace OstrelLib {

struct JsonPropertyExt
{
    // True when the listed member carries attribute T (marked by OSTREL_MEMBER_ATTRIBUTE); false for
    // a record without marks of T.
    template <class T, class Owner, class M>
    static constexpr bool HaveAttribute(const LRecordMember<Owner, M>& member)
    {
        if constexpr (requires {
                          OstrelMemberHasAttribute(static_cast<Owner*>(nullptr), static_cast<T*>(nullptr),
                                                   member.name);
                      }) {
            return OstrelMemberHasAttribute(static_cast<Owner*>(nullptr), static_cast<T*>(nullptr),
                                            member.name);
        } else {
            return false;
        }
    }
};

// A log of named JSON entries. It records nothing: Msg accepts any entry and drops it.
class LJsonLog
{
public:
#define OSTREL_JSON_LOG_TYPE_LIST(X) X(Normal, 0) X(Warning, 1) X(Error, 2)
    OSTREL_ENUM_IN_CLASS(LogType, int32_t, OSTREL_JSON_LOG_TYPE_LIST)
#undef OSTREL_JSON_LOG_TYPE_LIST

    // An entry without members.
    struct LogItem
    {
        OSTREL_RECORD_EMPTY(LogItem)
    };

    template <class T> void Msg(std::string_view /*name*/, const T& /*data*/) const {}
};

// The base of a log entry: when it was made, and its kind, the name of its run-time type.
struct LJsonLogItem
{
    LJsonLogItem() = default;
    LJsonLogItem(const LJsonLogItem&) = default;
    LJsonLogItem& operator=(const LJsonLogItem&) = default;
    virtual ~LJsonLogItem() = default;

    int64_t UtcTick = 0;

    // The unqualified name of the entry's run-time type ("LJsonLogItem" for the base itself). Not
    // listed: it is read-only and takes no part in JSON.
    std::string LogType() const
    {
        const std::string name = TypeName(typeid(*this));
        const std::size_t scope = name.rfind("::");
        return scope == std::string::npos ? name : name.substr(scope + 2);
    }

    OSTREL_RECORD(LJsonLogItem, (UtcTick))
};

}  // namespace OstrelLib
