/*
 * Parses unit-info XML, finds card and skill elements in it and builds their panels, turning a
 * document error into a warning and a null result. Parse enters each usable document in a
 * process-wide list and the destructor takes it out; WarnError searches that list to name the
 * document an element belongs to. The unit and Ace documents sit in two cached slots, while the
 * commander-skill document is parsed anew per call. Elements are handles into a document's memory,
 * so whoever keeps one must also keep the document.
 */
#include "Scripts/UI/DetailInfo/Renew/UnitInfoDocument.h"

#include "Externals/OstrelLib/LDebug.h"
#include "Externals/OstrelLib/LExtensionString.h"
#include "Scripts/Share/TorkaGameData.h"
#include "Scripts/UI/DetailInfo/Renew/UnitPanel.h"

#include <algorithm>
#include <exception>

namespace Torka {

namespace {

// The documents alive, so that an error on one of their elements names its document. Never destroyed,
// because the documents kept for the process may be destroyed after it.
std::vector<const UnitInfoDocument*>& LiveDocuments()
{
    static auto* documents = new std::vector<const UnitInfoDocument*>();
    return *documents;
}

struct KeptDocument
{
    // Kept apart from the pointer because a malformed text gives a null document: with this flag
    // set it is neither parsed nor warned about again until ResetCache.
    bool parsed = false;
    std::shared_ptr<const UnitInfoDocument> document;
};

KeptDocument& KeptUnitInfo()
{
    static KeptDocument kept;
    return kept;
}

KeptDocument& KeptAceUnitInfo()
{
    static KeptDocument kept;
    return kept;
}

// Parses the game data's text once it holds one; an empty or missing text is tried again on the next use.
std::shared_ptr<const UnitInfoDocument> Kept(KeptDocument& kept, std::string TorkaGameData::*field,
                                             const char* name)
{
    if (!kept.parsed) {
        const auto& gameData = GetGameData();
        if (gameData == nullptr || ((*gameData).*field).empty())
            return nullptr;
        kept.document = UnitInfoDocument::Parse((*gameData).*field, name);
        // From here on a change of the game data's text goes unnoticed until ResetCache empties
        // the slot.
        kept.parsed = true;
    }
    return kept.document;
}

void Warn(const std::string& message)
{
    OstrelLib::LDebug::Log(OstrelLib::LDebug::LogLevel::Warning, message);
}

}  // namespace

UnitInfoDocument::~UnitInfoDocument()
{
    // A document that Parse rejected was never listed; the erase then removes nothing.
    auto& documents = LiveDocuments();
    documents.erase(std::remove(documents.begin(), documents.end(), this), documents.end());
}

std::shared_ptr<UnitInfoDocument> UnitInfoDocument::Parse(std::string_view text, std::string name)
{
    // The constructor is private, so std::make_shared cannot be used. Parse hands out shared
    // ownership from the start, which shared_from_this in the builders depends on.
    std::shared_ptr<UnitInfoDocument> document(new UnitInfoDocument(std::move(name)));
    // load_buffer works on its own copy, so the caller's text need not outlive this call.
    const pugi::xml_parse_result result =
        document->mDocument.load_buffer(text.data(), text.size(), pugi::parse_default, pugi::encoding_utf8);
    if (!result) {
        Warn("The unit info \"" + document->mName + "\" is not well-formed XML at " +
             OstrelLib::LExtenstion::TextPlace(
                 text, static_cast<std::size_t>(std::max<std::ptrdiff_t>(result.offset, 0))) +
             ": " + result.description() + "; no card of it gets a stat panel");
        return nullptr;
    }
    if (!document->Root()) {
        Warn("The unit info \"" + document->mName +
             "\" has no root element; no card of it gets a stat panel");
        return nullptr;
    }
    // The list holds bare pointers and keeps no document alive.
    LiveDocuments().push_back(document.get());
    return document;
}

pugi::xml_node UnitInfoDocument::FindElement(std::string_view childName, std::string_view id) const
{
    pugi::xml_node found;
    // The scan goes on after a match because a second one voids the first: with ids "a", "b", "a",
    // asking for "a" gives none. A missing "id" reads as an empty text, so an empty id matches
    // children without one.
    for (const pugi::xml_node child : Root().children()) {
        if (child.type() != pugi::node_element || std::string_view(child.name()) != childName ||
            std::string_view(child.attribute("id").value()) != id)
            continue;
        if (!found) {
            found = child;
            continue;
        }
        // The line break keeps name and id apart; without it "ab" with "c" and "a" with "bc" would
        // share one key and one warning.
        const std::string key = std::string(childName) + "\n" + std::string(id);
        if (std::find(mWarnedIds.begin(), mWarnedIds.end(), key) == mWarnedIds.end()) {
            mWarnedIds.push_back(key);
            Warn("The unit info \"" + mName + "\" has two " + std::string(childName) + " elements of id \"" +
                 std::string(id) + "\" (attribute \"id\"); that element gets no stat panel");
        }
        return {};
    }
    return found;
}

std::unique_ptr<UnitPanel> UnitInfoDocument::BuildUnitPanel(pugi::xml_node unitElement, std::string unitId,
                                                            int cardLevel, int factionLevel,
                                                            EffectIdList affectSkillEffectId) const
{
    if (!unitElement)
        return nullptr;
    try {
        auto panel = std::make_unique<UnitPanel>();
        // The panel gets its share of the document before Init, because the rows store elements
        // that are valid only while the document lives.
        panel->KeepDocument(shared_from_this());
        panel->Init(unitElement, std::move(unitId), cardLevel, factionLevel, std::move(affectSkillEffectId));
        return panel;
    } catch (const UnitInfoError& error) {
        WarnError(error);
    } catch (const std::exception& error) {
        // Other exceptions carry no element, so the warning can name only the unit element and the
        // reason, not the row.
        WarnError(UnitInfoError(unitElement, "", error.what()));
    }
    return nullptr;
}

std::unique_ptr<CmdrSkillPanel> UnitInfoDocument::BuildCmdrSkillPanel(pugi::xml_node cmdrSkillElement,
                                                                      int cardLevel, int factionLevel,
                                                                      EffectIdList affectSkillEffectId) const
{
    if (!cmdrSkillElement)
        return nullptr;
    try {
        auto panel = std::make_unique<CmdrSkillPanel>();
        // As in BuildUnitPanel, the document is handed over before any element is stored.
        panel->KeepDocument(shared_from_this());
        panel->Init(cmdrSkillElement, cardLevel, factionLevel, std::move(affectSkillEffectId));
        return panel;
    } catch (const UnitInfoError& error) {
        WarnError(error);
    } catch (const std::exception& error) {
        WarnError(UnitInfoError(cmdrSkillElement, "", error.what()));
    }
    return nullptr;
}

std::shared_ptr<const UnitInfoDocument> UnitInfoDocument::UnitInfo()
{
    return Kept(KeptUnitInfo(), &TorkaGameData::UnitInfoXml, "UnitInfoXml");
}

std::shared_ptr<const UnitInfoDocument> UnitInfoDocument::AceUnitInfo()
{
    return Kept(KeptAceUnitInfo(), &TorkaGameData::AceUnitInfoXml, "AceUnitInfoXml");
}

std::shared_ptr<const UnitInfoDocument> UnitInfoDocument::CmdrSkillInfo()
{
    const auto& gameData = GetGameData();
    if (gameData == nullptr || gameData->CmdrSkillInfoXml.empty())
        return nullptr;
    // Nothing is cached, so a malformed text warns on each call, and the document lives only as
    // long as the caller or a panel built from it holds it.
    return Parse(gameData->CmdrSkillInfoXml, "CmdrSkillInfoXml");
}

void UnitInfoDocument::ResetCache()
{
    // Panels already built are not affected, since they hold their own share of the old document.
    KeptUnitInfo() = {};
    KeptAceUnitInfo() = {};
}

void UnitInfoDocument::WarnError(const UnitInfoError& error)
{
    const pugi::xml_node element = error.Element();
    std::string documentName = "(unknown)";
    const pugi::xml_node root = element.root();
    // An error without an element has a null root, matches no document and keeps the name
    // "(unknown)".
    for (const UnitInfoDocument* document : LiveDocuments())
        if (root && document->mDocument == root)
            documentName = document->mName;
    // The root child holding the element names the card or skill.
    pugi::xml_node top = element;
    // Climbs until the grandparent is the document node. From a CommonStat in the StatPanel of a
    // Unit, the steps are StatPanel, then Unit, whose parent is the root element, and there it
    // stops. Starting at the root element itself, no node qualifies and the id below stays empty.
    while (top && top.parent() && top.parent().parent() && top.parent().parent() != root)
        top = top.parent();
    const std::string id =
        top && top.parent() && top.parent().parent() == root ? top.attribute("id").value() : "";
    std::string message = "The unit info \"" + documentName + "\", element \"" + id + "\": ";
    message += element ? "<" + std::string(element.name()) + ">" : std::string("(no element)");
    if (!error.Attribute().empty())
        message += " attribute \"" + error.Attribute() + "\"";
    message += ": " + std::string(error.what()) + "; it gets no stat panel";
    Warn(message);
}

}  // namespace Torka
