// Records whose JSON code is compiled once, in the one source file that names them with
// OSTREL_JSON_DEFINE, instead of in every file that reads or writes them: the JSON of a large record
// tree (the account) is costly to instantiate, and most requests' answers carry it.
//
//     // in the record's header, at global scope, after the record:
//     OSTREL_JSON_OUT_OF_LINE(Torka::Account)
//     // in one source file, at global scope:
//     #include "Externals/OstrelLib/LJson.h"
//     OSTREL_JSON_DEFINE(Torka::Account)
#pragma once

namespace boost::json {
class value;
}

namespace OstrelLib {

class LJsonWriter;
class LJsonReader;

template <class R> inline constexpr bool LJsonOutOfLine = false;

}  // namespace OstrelLib

#define OSTREL_JSON_OUT_OF_LINE(Type)                                                                        \
    namespace OstrelLib {                                                                                    \
    template <> inline constexpr bool LJsonOutOfLine<Type> = true;                                           \
    bool LJsonOutOfLineIsDefault(const Type& record);                                                        \
    void LJsonOutOfLineWrite(LJsonWriter& w, const Type& record);                                            \
    void LJsonOutOfLineRead(const boost::json::value& v, Type& record, LJsonReader& r);                      \
    }

#define OSTREL_JSON_DEFINE(Type)                                                                             \
    bool OstrelLib::LJsonOutOfLineIsDefault(const Type& record)                                              \
    {                                                                                                        \
        return LJsonRecordTraits<Type>::IsDefault(record);                                                   \
    }                                                                                                        \
    void OstrelLib::LJsonOutOfLineWrite(LJsonWriter& w, const Type& record)                                  \
    {                                                                                                        \
        LJsonRecordTraits<Type>::Write(w, record);                                                           \
    }                                                                                                        \
    void OstrelLib::LJsonOutOfLineRead(const boost::json::value& v, Type& record, LJsonReader& r)            \
    {                                                                                                        \
        LJsonRecordTraits<Type>::Read(v, record, r);                                                         \
    }
