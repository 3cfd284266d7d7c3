// The unit-info documents the server delivers with the data sheets ("UnitInfoXml", "AceUnitInfoXml",
// "CmdrSkillInfoXml"): a parsed XML document and its name, the lookup of a root child by its "id", the
// error a malformed element raises while a stat model is built from it, and the builders the screens use,
// which turn that error into one warning and no panel.
#pragma once

#include <pugixml.hpp>

#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace Torka {

class UnitPanel;
class CmdrSkillPanel;

// The skill effect ids that may change a card's rows; null = no list. The screen owns and refills it.
using EffectIdList = std::shared_ptr<std::vector<std::string>>;

// A document element the stat model cannot read: the element, the attribute (empty for the element's
// name) and what is wrong with it.
class UnitInfoError : public std::runtime_error
{
public:
    UnitInfoError(pugi::xml_node element, std::string attribute, const std::string& what)
        : std::runtime_error(what), mElement(element), mAttribute(std::move(attribute))
    {
    }
    pugi::xml_node Element() const { return mElement; }
    const std::string& Attribute() const { return mAttribute; }

private:
    pugi::xml_node mElement;
    std::string mAttribute;
};

class UnitInfoDocument : public std::enable_shared_from_this<UnitInfoDocument>
{
public:
    UnitInfoDocument(const UnitInfoDocument&) = delete;
    UnitInfoDocument& operator=(const UnitInfoDocument&) = delete;
    ~UnitInfoDocument();

    // The document of the text, or null with one warning when the text is not well-formed XML or has no
    // root element.
    static std::shared_ptr<UnitInfoDocument> Parse(std::string_view text, std::string name);

    const std::string& Name() const { return mName; }
    pugi::xml_node Root() const { return mDocument.document_element(); }
    // The single root child named childName whose "id" equals id; none when absent, or when two share the
    // id (a document error, warned once per id).
    pugi::xml_node FindElement(std::string_view childName, std::string_view id) const;

    // The panel of a unit element, or null: no element, or a document error (one warning naming the
    // document, the element's id and the attribute). A panel keeps its document alive.
    std::unique_ptr<UnitPanel> BuildUnitPanel(pugi::xml_node unitElement, std::string unitId, int cardLevel,
                                              int factionLevel, EffectIdList affectSkillEffectId) const;
    std::unique_ptr<CmdrSkillPanel> BuildCmdrSkillPanel(pugi::xml_node cmdrSkillElement, int cardLevel,
                                                        int factionLevel,
                                                        EffectIdList affectSkillEffectId) const;

    // The unit and Ace documents of the game data, parsed on first use and kept for the process (null when
    // the field is empty or malformed); the commander-skill document parsed on every call.
    static std::shared_ptr<const UnitInfoDocument> UnitInfo();
    static std::shared_ptr<const UnitInfoDocument> AceUnitInfo();
    static std::shared_ptr<const UnitInfoDocument> CmdrSkillInfo();
    // Forgets the kept documents (the next use parses the game data's text again).
    static void ResetCache();

    // The one warning of a document error: the name of the document holding the element, the id of its
    // root child, the element and attribute, and the reason.
    static void WarnError(const UnitInfoError& error);

private:
    explicit UnitInfoDocument(std::string name) : mName(std::move(name)) {}

    std::string mName;
    pugi::xml_document mDocument;
    mutable std::vector<std::string> mWarnedIds;
};

}  // namespace Torka
