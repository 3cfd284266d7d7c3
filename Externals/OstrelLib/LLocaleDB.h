// ISO 639-1 language codes and ISO 3166-1 alpha-2 country codes mapped to the base library's two
// numbered enumerations and back.
#pragma once

#include "Externals/OstrelLib/LEnum.h"

#include <string_view>

namespace OstrelLib {

// Each entry is E(X, member, value, code); OSTREL_LOCALE_ENUM_ turns it into the enum listing's
// X(member, value), LLocaleDB into its code tables.
#define OSTREL_LOCALE_ENUM_(X, member, value, code) X(member, value)

// clang-format off
// Languages in value order: the codes of ISO 639-1 plus the script forms zh-Hans and zh-Hant.
#define OSTREL_LANGUAGE_TABLE(E, X) \
    E(X, Afar, 1, "aa") E(X, Abkhazian, 2, "ab") E(X, Afrikaans, 3, "af") E(X, Akan, 4, "ak") \
    E(X, Albanian, 5, "sq") E(X, Amharic, 6, "am") E(X, Arabic, 7, "ar") E(X, Aragonese, 8, "an") \
    E(X, Armenian, 9, "hy") E(X, Assamese, 10, "as") E(X, Avaric, 11, "av") E(X, Avestan, 12, "ae") \
    E(X, Aymara, 13, "ay") E(X, Azerbaijani, 14, "az") E(X, Bashkir, 15, "ba") E(X, Bambara, 16, "bm") \
    E(X, Basque, 17, "eu") E(X, Belarusian, 18, "be") E(X, Bengali, 19, "bn") E(X, Bihari, 20, "bh") \
    E(X, Bislama, 21, "bi") E(X, Bosnian, 22, "bs") E(X, Breton, 23, "br") E(X, Bulgarian, 24, "bg") \
    E(X, Burmese, 25, "my") E(X, Catalan, 26, "ca") E(X, Chamorro, 27, "ch") E(X, Chechen, 28, "ce") \
    E(X, Chinese, 29, "zh") E(X, Chinese_Simplified, 30, "zh-Hans") \
    E(X, Chinese_Traditional, 31, "zh-Hant") E(X, Church_Slavic, 32, "cu") E(X, Chuvash, 33, "cv") \
    E(X, Cornish, 34, "kw") E(X, Corsican, 35, "co") E(X, Cree, 36, "cr") E(X, Czech, 37, "cs") \
    E(X, Danish, 38, "da") E(X, Divehi, 39, "dv") E(X, Dutch, 40, "nl") E(X, Dzongkha, 41, "dz") \
    E(X, English, 42, "en") E(X, Esperanto, 43, "eo") E(X, Estonian, 44, "et") E(X, Ewe, 45, "ee") \
    E(X, Faroese, 46, "fo") E(X, Fijian, 47, "fj") E(X, Finnish, 48, "fi") E(X, French, 49, "fr") \
    E(X, Western_Frisian, 50, "fy") E(X, Fulah, 51, "ff") E(X, Georgian, 52, "ka") E(X, German, 53, "de") \
    E(X, Gaelic, 54, "gd") E(X, Irish, 55, "ga") E(X, Galician, 56, "gl") E(X, Manx, 57, "gv") \
    E(X, Greek, 58, "el") E(X, Guarani, 59, "gn") E(X, Gujarati, 60, "gu") E(X, Haitian, 61, "ht") \
    E(X, Hausa, 62, "ha") E(X, Hebrew, 63, "he") E(X, Herero, 64, "hz") E(X, Hindi, 65, "hi") \
    E(X, Hiri_Motu, 66, "ho") E(X, Croatian, 67, "hr") E(X, Hungarian, 68, "hu") E(X, Igbo, 69, "ig") \
    E(X, Icelandic, 70, "is") E(X, Ido, 71, "io") E(X, Sichuan_Yi, 72, "ii") E(X, Inuktitut, 73, "iu") \
    E(X, Indonesian, 74, "id") E(X, Inupiaq, 75, "ik") E(X, Italian, 76, "it") E(X, Javanese, 77, "jv") \
    E(X, Japanese, 78, "ja") E(X, Kalaallisut, 79, "kl") E(X, Kannada, 80, "kn") E(X, Kashmiri, 81, "ks") \
    E(X, Kanuri, 82, "kr") E(X, Kazakh, 83, "kk") E(X, Central_Khmer, 84, "km") E(X, Kikuyu, 85, "ki") \
    E(X, Kinyarwanda, 86, "rw") E(X, Kirghiz, 87, "ky") E(X, Komi, 88, "kv") E(X, Kongo, 89, "kg") \
    E(X, Korean, 90, "ko") E(X, Kuanyama, 91, "kj") E(X, Kurdish, 92, "ku") E(X, Lao, 93, "lo") \
    E(X, Latin, 94, "la") E(X, Latvian, 95, "lv") E(X, Limburgan, 96, "li") E(X, Lingala, 97, "ln") \
    E(X, Lithuanian, 98, "lt") E(X, Luxembourgish, 99, "lb") E(X, Luba_Katanga, 100, "lu") \
    E(X, Ganda, 101, "lg") E(X, Macedonian, 102, "mk") E(X, Marshallese, 103, "mh") \
    E(X, Malayalam, 104, "ml") E(X, Maori, 105, "mi") E(X, Marathi, 106, "mr") E(X, Malay, 107, "ms") \
    E(X, Malagasy, 108, "mg") E(X, Maltese, 109, "mt") E(X, Mongolian, 110, "mn") E(X, Nauru, 111, "na") \
    E(X, Navajo, 112, "nv") E(X, South_Ndebele, 113, "nr") E(X, North_Ndebele, 114, "nd") \
    E(X, Ndonga, 115, "ng") E(X, Nepali, 116, "ne") E(X, Norwegian_Nynorsk, 117, "nn") \
    E(X, Bokmal, 118, "nb") E(X, Norwegian, 119, "no") E(X, Chichewa, 120, "ny") E(X, Occitan, 121, "oc") \
    E(X, Ojibwa, 122, "oj") E(X, Oriya, 123, "or") E(X, Oromo, 124, "om") E(X, Ossetian, 125, "os") \
    E(X, Panjabi, 126, "pa") E(X, Persian, 127, "fa") E(X, Pali, 128, "pi") E(X, Polish, 129, "pl") \
    E(X, Portuguese, 130, "pt") E(X, Pushto, 131, "ps") E(X, Quechua, 132, "qu") E(X, Romansh, 133, "rm") \
    E(X, Romanian, 134, "ro") E(X, Rundi, 135, "rn") E(X, Russian, 136, "ru") E(X, Sango, 137, "sg") \
    E(X, Sanskrit, 138, "sa") E(X, Sinhala, 139, "si") E(X, Slovak, 140, "sk") E(X, Slovenian, 141, "sl") \
    E(X, Northern_Sami, 142, "se") E(X, Samoan, 143, "sm") E(X, Shona, 144, "sn") E(X, Sindhi, 145, "sd") \
    E(X, Somali, 146, "so") E(X, Southern_Sotho, 147, "st") E(X, Spanish, 148, "es") \
    E(X, Sardinian, 149, "sc") E(X, Serbian, 150, "sr") E(X, Swati, 151, "ss") E(X, Sundanese, 152, "su") \
    E(X, Swahili, 153, "sw") E(X, Swedish, 154, "sv") E(X, Tahitian, 155, "ty") E(X, Tamil, 156, "ta") \
    E(X, Tatar, 157, "tt") E(X, Telugu, 158, "te") E(X, Tajik, 159, "tg") E(X, Tagalog, 160, "tl") \
    E(X, Thai, 161, "th") E(X, Tibetan, 162, "bo") E(X, Tigrinya, 163, "ti") E(X, Tonga, 164, "to") \
    E(X, Tswana, 165, "tn") E(X, Tsonga, 166, "ts") E(X, Turkmen, 167, "tk") E(X, Turkish, 168, "tr") \
    E(X, Twi, 169, "tw") E(X, Uighur, 170, "ug") E(X, Ukrainian, 171, "uk") E(X, Urdu, 172, "ur") \
    E(X, Uzbek, 173, "uz") E(X, Venda, 174, "ve") E(X, Vietnamese, 175, "vi") E(X, Volapuk, 176, "vo") \
    E(X, Welsh, 177, "cy") E(X, Walloon, 178, "wa") E(X, Wolof, 179, "wo") E(X, Xhosa, 180, "xh") \
    E(X, Yiddish, 181, "yi") E(X, Yoruba, 182, "yo") E(X, Zhuang, 183, "za") E(X, Zulu, 184, "zu")

// Countries in value order, by their ISO 3166-1 alpha-2 codes.
#define OSTREL_COUNTRY_TABLE(E, X) \
    E(X, AFGHANISTAN, 1, "AF") E(X, ALAND_ISLANDS, 2, "AX") E(X, ALBANIA, 3, "AL") E(X, ALGERIA, 4, "DZ") \
    E(X, AMERICAN_SAMOA, 5, "AS") E(X, ANDORRA, 6, "AD") E(X, ANGOLA, 7, "AO") E(X, ANGUILLA, 8, "AI") \
    E(X, ANTARCTICA, 9, "AQ") E(X, ANTIGUA_AND_BARBUDA, 10, "AG") E(X, ARGENTINA, 11, "AR") \
    E(X, ARMENIA, 12, "AM") E(X, ARUBA, 13, "AW") E(X, AUSTRALIA, 14, "AU") E(X, AUSTRIA, 15, "AT") \
    E(X, AZERBAIJAN, 16, "AZ") E(X, BAHAMAS, 17, "BS") E(X, BAHRAIN, 18, "BH") E(X, BANGLADESH, 19, "BD") \
    E(X, BARBADOS, 20, "BB") E(X, BELARUS, 21, "BY") E(X, BELGIUM, 22, "BE") E(X, BELIZE, 23, "BZ") \
    E(X, BENIN, 24, "BJ") E(X, BERMUDA, 25, "BM") E(X, BHUTAN, 26, "BT") E(X, BOLIVIA, 27, "BO") \
    E(X, BONAIRE, 28, "BQ") E(X, BOSNIA_AND_HERZEGOVINA, 29, "BA") E(X, BOTSWANA, 30, "BW") \
    E(X, BOUVET_ISLAND, 31, "BV") E(X, BRAZIL, 32, "BR") E(X, BRITISH_INDIAN_OCEAN_TERRITORY, 33, "IO") \
    E(X, BRUNEI_DARUSSALAM, 34, "BN") E(X, BULGARIA, 35, "BG") E(X, BURKINA_FASO, 36, "BF") \
    E(X, BURUNDI, 37, "BI") E(X, CAMBODIA, 38, "KH") E(X, CAMEROON, 39, "CM") E(X, CANADA, 40, "CA") \
    E(X, CAPE_VERDE, 41, "CV") E(X, CAYMAN_ISLANDS, 42, "KY") E(X, CENTRAL_AFRICAN_REPUBLIC, 43, "CF") \
    E(X, CHAD, 44, "TD") E(X, CHILE, 45, "CL") E(X, CHINA, 46, "CN") E(X, CHRISTMAS_ISLAND, 47, "CX") \
    E(X, COCOS_ISLANDS, 48, "CC") E(X, COLOMBIA, 49, "CO") E(X, COMOROS, 50, "KM") \
    E(X, REPUBLIC_CONGO, 51, "CG") E(X, DR_CONGO, 52, "CD") E(X, COOK_ISLANDS, 53, "CK") \
    E(X, COSTA_RICA, 54, "CR") E(X, COTE_D_IVOIRE, 55, "CI") E(X, CROATIA, 56, "HR") E(X, CUBA, 57, "CU") \
    E(X, CURACAO, 58, "CW") E(X, CYPRUS, 59, "CY") E(X, CZECH_REPUBLIC, 60, "CZ") E(X, DENMARK, 61, "DK") \
    E(X, DJIBOUTI, 62, "DJ") E(X, DOMINICA, 63, "DM") E(X, DOMINICAN_REPUBLIC, 64, "DO") \
    E(X, ECUADOR, 65, "EC") E(X, EGYPT, 66, "EG") E(X, EL_SALVADOR, 67, "SV") \
    E(X, EQUATORIAL_GUINEA, 68, "GQ") E(X, ERITREA, 69, "ER") E(X, ESTONIA, 70, "EE") \
    E(X, ETHIOPIA, 71, "ET") E(X, FALKLAND_ISLANDS, 72, "FK") E(X, FAROE_ISLANDS, 73, "FO") \
    E(X, FIJI, 74, "FJ") E(X, FINLAND, 75, "FI") E(X, FRANCE, 76, "FR") E(X, FRENCH_GUIANA, 77, "GF") \
    E(X, FRENCH_POLYNESIA, 78, "PF") E(X, FRENCH_SOUTHERN_TERRITORIES, 79, "TF") E(X, GABON, 80, "GA") \
    E(X, GAMBIA, 81, "GM") E(X, GEORGIA, 82, "GE") E(X, GERMANY, 83, "DE") E(X, GHANA, 84, "GH") \
    E(X, GIBRALTAR, 85, "GI") E(X, GREECE, 86, "GR") E(X, GREENLAND, 87, "GL") E(X, GRENADA, 88, "GD") \
    E(X, GUADELOUPE, 89, "GP") E(X, GUAM, 90, "GU") E(X, GUATEMALA, 91, "GT") E(X, GUERNSEY, 92, "GG") \
    E(X, GUINEA, 93, "GN") E(X, GUINEA_BISSAU, 94, "GW") E(X, GUYANA, 95, "GY") E(X, HAITI, 96, "HT") \
    E(X, HEARD_ISLAND_AND_MCDONALD_ISLANDS, 97, "HM") E(X, VATICAN_CITY, 98, "VA") E(X, HONDURAS, 99, "HN") \
    E(X, HONG_KONG, 100, "HK") E(X, HUNGARY, 101, "HU") E(X, ICELAND, 102, "IS") E(X, INDIA, 103, "IN") \
    E(X, INDONESIA, 104, "ID") E(X, IRAN, 105, "IR") E(X, IRAQ, 106, "IQ") E(X, IRELAND, 107, "IE") \
    E(X, ISLE_OF_MAN, 108, "IM") E(X, ISRAEL, 109, "IL") E(X, ITALY, 110, "IT") E(X, JAMAICA, 111, "JM") \
    E(X, JAPAN, 112, "JP") E(X, JERSEY, 113, "JE") E(X, JORDAN, 114, "JO") E(X, KAZAKHSTAN, 115, "KZ") \
    E(X, KENYA, 116, "KE") E(X, KIRIBATI, 117, "KI") E(X, KOREA_NORTH, 118, "KP") E(X, KOREA, 119, "KR") \
    E(X, KUWAIT, 120, "KW") E(X, KYRGYZSTAN, 121, "KG") E(X, LAO, 122, "LA") E(X, LATVIA, 123, "LV") \
    E(X, LEBANON, 124, "LB") E(X, LESOTHO, 125, "LS") E(X, LIBERIA, 126, "LR") E(X, LIBYA, 127, "LY") \
    E(X, LIECHTENSTEIN, 128, "LI") E(X, LITHUANIA, 129, "LT") E(X, LUXEMBOURG, 130, "LU") \
    E(X, MACAO, 131, "MO") E(X, MACEDONIA, 132, "MK") E(X, MADAGASCAR, 133, "MG") E(X, MALAWI, 134, "MW") \
    E(X, MALAYSIA, 135, "MY") E(X, MALDIVES, 136, "MV") E(X, MALI, 137, "ML") E(X, MALTA, 138, "MT") \
    E(X, MARSHALL_ISLANDS, 139, "MH") E(X, MARTINIQUE, 140, "MQ") E(X, MAURITANIA, 141, "MR") \
    E(X, MAURITIUS, 142, "MU") E(X, MAYOTTE, 143, "YT") E(X, MEXICO, 144, "MX") E(X, MICRONESIA, 145, "FM") \
    E(X, MOLDOVA, 146, "MD") E(X, MONACO, 147, "MC") E(X, MONGOLIA, 148, "MN") E(X, MONTENEGRO, 149, "ME") \
    E(X, MONTSERRAT, 150, "MS") E(X, MOROCCO, 151, "MA") E(X, MOZAMBIQUE, 152, "MZ") \
    E(X, MYANMAR, 153, "MM") E(X, NAMIBIA, 154, "NA") E(X, NAURU, 155, "NR") E(X, NEPAL, 156, "NP") \
    E(X, NETHERLANDS, 157, "NL") E(X, NEW_CALEDONIA, 158, "NC") E(X, NEW_ZEALAND, 159, "NZ") \
    E(X, NICARAGUA, 160, "NI") E(X, NIGER, 161, "NE") E(X, NIGERIA, 162, "NG") E(X, NIUE, 163, "NU") \
    E(X, NORFOLK_ISLAND, 164, "NF") E(X, NORTHERN_MARIANA_ISLANDS, 165, "MP") E(X, NORWAY, 166, "NO") \
    E(X, OMAN, 167, "OM") E(X, PAKISTAN, 168, "PK") E(X, PALAU, 169, "PW") E(X, PALESTINE, 170, "PS") \
    E(X, PANAMA, 171, "PA") E(X, PAPUA_NEW_GUINEA, 172, "PG") E(X, PARAGUAY, 173, "PY") \
    E(X, PERU, 174, "PE") E(X, PHILIPPINES, 175, "PH") E(X, PITCAIRN, 176, "PN") E(X, POLAND, 177, "PL") \
    E(X, PORTUGAL, 178, "PT") E(X, PUERTO_RICO, 179, "PR") E(X, QATAR, 180, "QA") E(X, REUNION, 181, "RE") \
    E(X, ROMANIA, 182, "RO") E(X, RUSSIAN_FEDERATION, 183, "RU") E(X, RWANDA, 184, "RW") \
    E(X, SAINT_BARTHELEMY, 185, "BL") E(X, SAINT_HELENA_ASCENSION_AND_TRISTAN_DA_CUNHA, 186, "SH") \
    E(X, SAINT_KITTS_AND_NEVIS, 187, "KN") E(X, SAINT_LUCIA, 188, "LC") E(X, SAINT_MARTIN, 189, "MF") \
    E(X, SAINT_PIERRE_AND_MIQUELON, 190, "PM") E(X, SAINT_VINCENT_AND_THE_GRENADINES, 191, "VC") \
    E(X, SAMOA, 192, "WS") E(X, SAN_MARINO, 193, "SM") E(X, SAO_TOME_AND_PRINCIPE, 194, "ST") \
    E(X, SAUDI_ARABIA, 195, "SA") E(X, SENEGAL, 196, "SN") E(X, SERBIA, 197, "RS") \
    E(X, SEYCHELLES, 198, "SC") E(X, SIERRA_LEONE, 199, "SL") E(X, SINGAPORE, 200, "SG") \
    E(X, SINT_MAARTEN, 201, "SX") E(X, SLOVAKIA, 202, "SK") E(X, SLOVENIA, 203, "SI") \
    E(X, SOLOMON_ISLANDS, 204, "SB") E(X, SOMALIA, 205, "SO") E(X, SOUTH_AFRICA, 206, "ZA") \
    E(X, SOUTH_GEORGIA_AND_THE_SOUTH_SANDWICH_ISLANDS, 207, "GS") E(X, SOUTH_SUDAN, 208, "SS") \
    E(X, SPAIN, 209, "ES") E(X, SRI_LANKA, 210, "LK") E(X, SUDAN, 211, "SD") E(X, SURINAME, 212, "SR") \
    E(X, SVALBARD_AND_JAN_MAYEN, 213, "SJ") E(X, SWAZILAND, 214, "SZ") E(X, SWEDEN, 215, "SE") \
    E(X, SWITZERLAND, 216, "CH") E(X, SYRIAN_ARAB_REPUBLIC, 217, "SY") E(X, TAIWAN, 218, "TW") \
    E(X, TAJIKISTAN, 219, "TJ") E(X, TANZANIA, 220, "TZ") E(X, THAILAND, 221, "TH") \
    E(X, TIMOR_LESTE, 222, "TL") E(X, TOGO, 223, "TG") E(X, TOKELAU, 224, "TK") E(X, TONGA, 225, "TO") \
    E(X, TRINIDAD_AND_TOBAGO, 226, "TT") E(X, TUNISIA, 227, "TN") E(X, TURKEY, 228, "TR") \
    E(X, TURKMENISTAN, 229, "TM") E(X, TURKS_AND_CAICOS_ISLANDS, 230, "TC") E(X, TUVALU, 231, "TV") \
    E(X, UGANDA, 232, "UG") E(X, UKRAINE, 233, "UA") E(X, UNITED_ARAB_EMIRATES, 234, "AE") \
    E(X, UNITED_KINGDOM, 235, "GB") E(X, UNITED_STATES, 236, "US") \
    E(X, UNITED_STATES_MINOR_OUTLYING_ISLANDS, 237, "UM") E(X, URUGUAY, 238, "UY") \
    E(X, UZBEKISTAN, 239, "UZ") E(X, VANUATU, 240, "VU") E(X, VENEZUELA, 241, "VE") \
    E(X, VIET_NAM, 242, "VN") E(X, VIRGIN_ISLANDS_BRITISH, 243, "VG") E(X, VIRGIN_ISLANDS_US, 244, "VI") \
    E(X, WALLIS_AND_FUTUNA, 245, "WF") E(X, WESTERN_SAHARA, 246, "EH") E(X, YEMEN, 247, "YE") \
    E(X, ZAMBIA, 248, "ZM") E(X, ZIMBABWE, 249, "ZW")
// clang-format on

#define OSTREL_LANGUAGE_LIST(X) X(Invalid, 0) OSTREL_LANGUAGE_TABLE(OSTREL_LOCALE_ENUM_, X)
// Passing X down through the table as an argument lets one table serve several listings: E(X,
// Afar, 1, "aa") becomes X(Afar, 1) here, and the code string is dropped. Invalid is added outside
// OSTREL_LANGUAGE_TABLE, so a code table built from that macro has no entry for it, and 0 stays
// free to mean "no such language". The values are written out and not counted from position, so a
// new row leaves the others' numbers alone but must bring an unused one itself; 1 to 184 are taken
// here, and 1 to 249 in the country table.
OSTREL_ENUM(LLanguages, int32_t, OSTREL_LANGUAGE_LIST)

#define OSTREL_COUNTRY_LIST(X) X(Invalid, 0) OSTREL_COUNTRY_TABLE(OSTREL_LOCALE_ENUM_, X)
OSTREL_ENUM(LCountries, int32_t, OSTREL_COUNTRY_LIST)

class LLocaleDB
{
public:
    // The deleted constructor leaves the class as a mere scope for its static lookups, so there is
    // no object to create or set up first. The two lookups are not interchangeable, because the
    // same letters occur in both tables with different meanings: "sv" is Swedish while "SV" is
    // EL_SALVADOR, and "kr" is Kanuri while "KR" is KOREA. Country codes in the table are all
    // upper case, so folding the input is enough to match them; the language table mixes cases in
    // zh-Hans and zh-Hant and is matched as written. An unknown code is reported through the
    // return value, so callers compare it with Invalid.
    LLocaleDB() = delete;

    // The language of a code, exact and case-sensitive (zh-Hans, not zh-hans); Invalid when unknown.
    static LLanguages GetLanguageFromCode(std::string_view langCode);
    // The country of a code after upper-casing it (kr finds KOREA); Invalid when unknown.
    static LCountries GetCountryFromCode(std::string_view countryCode);
};

}  // namespace OstrelLib
