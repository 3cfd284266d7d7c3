#!/usr/bin/env python3
"""Writes the unit-info documents of the detail screens from the battle tables.

    python3 Data/Datasheet/Tools/make_unit_info.py [DATASHEET_FOLDER]

Reads BattleDatasheet/CardData.json, UnitData.json, WeaponData.json and CmdrSkillData.json of the folder
(the Datasheet folder beside this script by default) and writes UnitInfoXml.xml (a "Card" element per card
and per faction building "<Faction>_Base" / "<Faction>_Side"), AceUnitInfoXml.xml (an "ACard" element per
Ace card) and CmdrSkillInfoXml.xml (a "CmdrSkill" element per skill that deploys a unit or attacks with a
weapon). The output depends on the tables only: rerun it after a change of them and commit the result.

Values read the tables at the screen's level through "{$Sheet.id.field}": the unit detail passes the card
level (faction level 0), so card rows key level-indexed fields on "CardLevel"; the skill detail and the
command info pass the faction level (card level 0), so skill and building rows key them on "FactionLevel".
"""

import json
import sys
from pathlib import Path
from xml.sax.saxutils import quoteattr

# The factions that own a main base and a side bunker (the Faction enum without none).
FACTIONS = ["US", "GE", "SU", "GO"]
BUILDINGS = ["Base", "Side"]

# The unit's weapons by the document's "weaponType" name, with their tab labels.
WEAPON_SLOTS = [
    ("weapon", "Card.WeaponTab.Main"),
    ("secondWeapon", "Card.WeaponTab.Second"),
    ("squadWeapon", "Card.WeaponTab.Squad"),
]

# The four damage rows lead every weapon: the damage-per-second toggle reads the first four stats.
DAMAGE_ROWS = [
    ("infantry", "Card.Stat.DamageInfantry"),
    ("light", "Card.Stat.DamageLight"),
    ("heavy", "Card.Stat.DamageHeavy"),
    ("building", "Card.Stat.DamageBuilding"),
]

# A weapon's name by its kind, else by the look of its shot.
WEAPON_KIND_NAMES = {
    "Rifle": "Card.WeaponName.Rifle",
    "LMG": "Card.WeaponName.MachineGun",
    "SMG": "Card.WeaponName.SubmachineGun",
    "Sniper": "Card.WeaponName.Sniper",
}
WEAPON_NAMES = {
    "FX_Rifle": "Card.WeaponName.Rifle",
    "FX_MG": "Card.WeaponName.MachineGun",
    "FX_TowerMG": "Card.WeaponName.MachineGun",
    "FX_Cannon": "Card.WeaponName.Cannon",
    "FX_AntiTank": "Card.WeaponName.AntiTank",
    "FX_Shell": "Card.WeaponName.Shell",
    "FX_Strike": "Card.WeaponName.Strike",
    "FX_Bite": "Card.WeaponName.Bite",
}
DEFAULT_WEAPON_NAME = "Card.WeaponName.Rifle"

DEPLOY_SKILLS = {
    "deployUnit", "deployUnitAuto", "deployUnitAdd", "deployUnitRnd", "deployUnitDeath", "deployUnitMp",
}
WEAPON_SKILLS = {"weaponAttack", "weaponAttackTarget", "weaponAttackRnd"}


def load(folder, name):
    with open(folder / "BattleDatasheet" / (name + ".json"), encoding="utf-8") as f:
        return json.load(f)


def number(value):
    """A number as the documents write it: whole numbers without a fraction."""
    if float(value).is_integer():
        return str(int(value))
    return repr(float(value))


def split_units(text):
    """The (unit id, count) items of a unit list "A*2+B+C*3", in order, counts summed per unit."""
    counts = {}
    for item in text.split("+"):
        item = item.strip()
        if not item:
            continue
        unit, _, count = item.partition("*")
        unit = unit.strip()
        counts[unit] = counts.get(unit, 0) + (int(count) if count.strip() else 1)
    return list(counts.items())


class Writer:
    def __init__(self, tables):
        self.units = tables["UnitData"]
        self.weapons = tables["WeaponData"]
        self.lines = []

    def element(self, depth, name, attributes, children=None):
        attrs = "".join(f" {key}={quoteattr(value)}" for key, value in attributes if value is not None)
        indent = "  " * depth
        if not children:
            self.lines.append(f"{indent}<{name}{attrs}/>")
            return
        self.lines.append(f"{indent}<{name}{attrs}>")
        for child in children:
            child(depth + 1)
        self.lines.append(f"{indent}</{name}>")

    def row(self, name, **attributes):
        return lambda depth: self.element(depth, name, list(attributes.items()))

    def stat_rows(self, unit_id, count, level_type, companions):
        """The rows of a unit's stat block."""
        unit = self.units[unit_id]
        rows = []
        if level_type == "CardLevel":
            rows.append(self.row("CommonStat", statName="Card.Stat.Level", value="#CardLevel",
                                 levelUpStat="True"))
        rows.append(self.row("CommonStat", statName="Card.Stat.Hp", value=f"{{$UnitData.{unit_id}.hp}}",
                             levelType=level_type, levelUpStat="True", effectType="maxHp"))
        if count > 1:
            rows.append(self.row("CommonStat", statName="Card.Stat.UnitCount", value=str(count)))
        if "moveSpeed" in unit and unit.get("type") != "building":
            rows.append(self.row("CommonStat", statName="Card.Stat.MoveSpeed",
                                 value=f"{{$UnitData.{unit_id}.moveSpeed}}",
                                 rangeConvertToValue="ConvertMoveSpeedData", effectType="moveSpeed"))
        if "deployTime" in unit:
            rows.append(self.row("CommonStat", statName="Card.Stat.DeployTime",
                                 value=f"{{$UnitData.{unit_id}.deployTime}}",
                                 convertToValue="ConvertDeployTimeData", effectType="deployTime"))
        for companion, companion_count in companions:
            rows.append(self.companion(companion, companion_count, level_type))
        return rows

    def companion(self, unit_id, count, level_type):
        """A row opening the panel of another unit the card or skill brings along."""
        return lambda depth: self.element(
            depth, "PopupStat",
            [("statName", f"Unit.Name.{unit_id}"), ("value", str(count)), ("popupType", "Unit"),
             ("unitId", unit_id)],
            self.unit_blocks(unit_id, 1, level_type, []))

    def weapon_rows(self, weapon_id, level_type):
        """The rows of one weapon: the four damages, then attack speed, range and splash."""
        weapon = self.weapons[weapon_id]
        rows = []
        for stat_type, stat_name in DAMAGE_ROWS:
            damages = weapon.get(stat_type) or [0]
            no_damage = all(d == 0 for d in damages)
            rows.append(self.row("CommonStat", statType=stat_type, statName=stat_name,
                                 value=f"{{$WeaponData.{weapon_id}.{stat_type}}}", levelType=level_type,
                                 levelUpStat=None if no_damage else "True", effectType="atk",
                                 cantAttack="True" if no_damage else None))
        rows.append(self.row("CommonStat", statType="atkSpeed", statName="Card.Stat.AtkSpeed",
                             value=f"{{$WeaponData.{weapon_id}.atkSpeed}}", effectType="atkSpeed"))
        range_min = weapon.get("atkRangeMin", 0)
        rows.append(self.row("CommonStat", statName="Card.Stat.AtkRange",
                             value=f"{{$WeaponData.{weapon_id}.atkRangeMax}}", effectType="atkRange",
                             display=f"{number(range_min)}+~+{{value}}" if range_min > 0 else None))
        splash = weapon.get("splashRange") or []
        if splash:
            rows.append(self.row("CommonStat", statType="splashRange", statName="Card.Stat.SplashRange",
                                 value=f"{{$WeaponData.{weapon_id}.splashRange}}",
                                 valueIndex=str(len(splash)), rangeConvertToValue="ConvertSplashRangeData"))
        return rows

    def weapon(self, weapon_id, weapon_type, tab_name, level_type):
        weapon = self.weapons[weapon_id]
        attributes = [
            ("weaponTabName", tab_name),
            ("weaponName", WEAPON_KIND_NAMES.get(weapon.get("weaponKind"))
             or WEAPON_NAMES.get(weapon.get("fxId"), DEFAULT_WEAPON_NAME)),
            ("weaponId", weapon_id),
            ("weaponType", weapon_type),
            ("showDpsButton", "True"),
        ]
        return lambda depth: self.element(depth, "Weapon", attributes, self.weapon_rows(weapon_id, level_type))

    def unit_weapons(self, unit_id, level_type):
        unit = self.units[unit_id]
        return [self.weapon(unit[slot], slot, tab, level_type) for slot, tab in WEAPON_SLOTS
                if unit.get(slot) in self.weapons]

    def unit_blocks(self, unit_id, count, level_type, companions):
        """The "StatPanel" and "WeaponPanel" children of a unit element."""
        blocks = [lambda depth: self.element(depth, "StatPanel", [],
                                             self.stat_rows(unit_id, count, level_type, companions))]
        weapons = self.unit_weapons(unit_id, level_type)
        if weapons:
            blocks.append(lambda depth: self.element(depth, "WeaponPanel", [], weapons))
        return blocks

    def unit_element(self, name, element_id, unit_list, level_type, extra=()):
        items = [(u, c) for u, c in split_units(unit_list) if u in self.units]
        if not items:
            return False
        (unit_id, count), companions = items[0], items[1:]
        self.element(1, name, [("id", element_id), *extra],
                     self.unit_blocks(unit_id, count, level_type, companions))
        return True

    def document(self, root, build):
        self.lines = ['<?xml version="1.0" encoding="utf-8"?>', f"<{root}>"]
        build()
        self.lines.append(f"</{root}>")
        return "\n".join(self.lines) + "\n"


def by_index(table):
    return sorted(table.values(), key=lambda row: row.get("_index", 0))


def make_documents(folder):
    tables = {name: load(folder, name) for name in ("CardData", "UnitData", "WeaponData", "CmdrSkillData")}
    writer = Writer(tables)
    cards = by_index(tables["CardData"])

    def unit_info():
        for card in cards:
            writer.unit_element("Card", card["id"], card.get("unit", ""), "CardLevel")
        for faction in FACTIONS:
            for building in BUILDINGS:
                building_id = f"{faction}_{building}"
                if building_id in writer.units:
                    writer.unit_element("Card", building_id, building_id, "FactionLevel")

    def ace_unit_info():
        for card in cards:
            if card["id"].endswith("_Ace"):
                writer.unit_element("ACard", card["id"], card.get("unit", ""), "CardLevel")

    def cmdr_skill_info():
        for skill in by_index(tables["CmdrSkillData"]):
            skill_type = skill.get("skillType")
            value3 = skill.get("value3", "")
            if skill_type in DEPLOY_SKILLS:
                items = [(u, c) for u, c in split_units(value3) if u in writer.units]
                if items:
                    writer.unit_element("CmdrSkill", skill["id"], value3, "FactionLevel",
                                        [("unitId", items[0][0])])
            elif skill_type in WEAPON_SKILLS:
                weapon_id = value3.split("+")[0].split(",")[0].strip()
                if weapon_id in writer.weapons:
                    weapon = writer.weapon(weapon_id, "weapon", "Card.WeaponTab.Main", "FactionLevel")
                    writer.element(1, "CmdrSkill", [("id", skill["id"])],
                                   [lambda depth: writer.element(depth, "WeaponPanel", [], [weapon])])

    return {
        "UnitInfoXml.xml": writer.document("UnitInfo", unit_info),
        "AceUnitInfoXml.xml": writer.document("AceUnitInfo", ace_unit_info),
        "CmdrSkillInfoXml.xml": writer.document("CmdrSkillInfo", cmdr_skill_info),
    }


def main():
    folder = Path(sys.argv[1]) if len(sys.argv) > 1 else Path(__file__).resolve().parent.parent
    for name, text in make_documents(folder).items():
        with open(folder / name, "w", encoding="utf-8", newline="\n") as f:
            f.write(text)


if __name__ == "__main__":
    main()
