// Unit sounds and the sound groups: the NoSound flag, skip mode, the movement loop of a cloaked enemy,
// the music front, squad appearances and lists of names, each as the cues the audio manager recorded.
#include "Tests/Battle/BattleTestFixture.h"
#include "Tests/BattleRender/UnitViewFixture.h"

#include "Host/World.h"
#include "Scripts/Battle/BattleMachine.h"
#include "Scripts/Battle/Component/ActorParty.h"
#include "Scripts/Battle/SpawnData.h"
#include "Scripts/BattleRender/AnimState.h"
#include "Scripts/BattleRender/BGMSound.h"
#include "Scripts/BattleRender/RenderServices.h"
#include "Scripts/BattleRender/SoundGroup.h"
#include "Scripts/BattleRender/UnitSound.h"

#include <fmt/format.h>

namespace Torka::Test {
namespace {

// Shows units through the renderer, calls their sound objects and the static sound functions, and
// compares the world's cue log with exact lists of text lines. The constructor supplies one sound
// row, one UI sound and one mixer definition; Cues() then turns whatever was logged since its last
// call into strings, so calling it and dropping the result discards set-up cues. The no-sound
// predicate and the music are reached through static functions and can outlast a test, which is
// why the destructor resets the first and the music tests begin with a stop.
class UnitSoundTest : public UnitViewFixture
{
public:
    std::shared_ptr<BattleDatasheet> sheet = MakeDatasheet();
    BattleMachine bm{sheet};
    std::vector<std::unique_ptr<ActorParty>> parties;
    // Index of the first cue not yet returned. It only moves forward, so the log has to keep
    // growing for the life of the test.
    std::size_t from = 0;

    UnitSoundTest()
    {
        bm.SetMatchInfo(MakeMatch(*sheet));
        // The viewing player decides which appearance sound is heard: a blue Tank gives
        // snd_appear_ally, a red one snd_appear_enemy.
        renderer.SetPlayer(bm.GetPlayer(0));  // blue
        auto row = std::make_shared<UnitSoundData>();
        row->id = "Tank";
        row->appearAlly = "snd_appear_ally";
        row->appearEnemy = "snd_appear_enemy";
        row->weapon = "snd_fire";
        row->coma = "snd_coma";
        row->death = "snd_death";
        row->shieldHpDestroy = "snd_shield";
        row->move = "snd_engine";
        gameData->UnitSound["Tank"] = row;
        auto ui = std::make_shared<UISoundData>();
        ui->sound = "snd_ui";
        gameData->UISoundData["Click"] = ui;
        // Only snd_engine gets a definition; names without one, such as snd_fire, still give a
        // play cue. Cues carry the sound's name, not the variation's.
        world.GetMixer().SetDefinitions(Host::SoundDefinitions::Parse(
            R"({"sounds": [{"name": "snd_engine",
                "variations": [{"name": "snd_engine_1", "fadeIn": 0.5, "fadeOut": 0.1}]}]})",
            "Sounds.json"));
    }
    // The predicate is static, so one left in place would silence the tests that run after it in
    // the same process.
    ~UnitSoundTest() override { RenderServices::SetNoSound(nullptr); }

    // The cues since the last call: "kind name vol=V", with " loop" and " fade=S" where they apply.
    std::vector<std::string> Cues()
    {
        std::vector<std::string> out;
        const auto& log = world.CueLog();
        for (; from < log.size(); ++from) {
            const Host::SoundCue& c = log[from];
            std::string s = fmt::format("{} {} vol={:g}", c.kind, c.clip, c.volume);
            if (c.loop)
                s += " loop";
            // A fade that is present but zero would still be printed; only an absent one is left
            // out.
            if (c.fade)
                s += fmt::format(" fade={:g}", *c.fade);
            out.push_back(s);
        }
        return out;
    }
    // Every call makes and shows another actor, so it logs an appearance cue unless sounds are
    // silenced.
    UnitInstance& Tank(BattleTeam team = BattleTeam::blue)
    {
        return Show(Actor("Tank", UnitType::heavy, UnitFlag::none, team));
    }
};

using Lines = std::vector<std::string>;

TEST_F(UnitSoundTest, NoSoundSilencesUnitHudAndLobbySoundsButNotTheMusic)
{
    // Set before Tank(), because showing the unit is what plays its appearance sound.
    RenderServices::SetNoSound([] { return true; });
    // Music left playing by an earlier test would make the Start below a repeat, which logs
    // nothing. The stop prevents that and Cues() drops its own cue.
    BGMSound::Stop();
    Cues();
    UnitInstance& tank = Tank();
    tank.Sound()->SetMoving(true);
    tank.Sound()->Coma();
    AnimPlaySound::PlaySound("Click");
    SoundGroup::PlaySound("snd_lobby");
    BGMSound::Start("BGM/Battle01");
    tank.Sound()->SetMoving(false);
    tank.Sound()->Release();
    EXPECT_EQ(Cues(), (Lines{"music BGM/Battle01 vol=1 loop"}));
}

TEST_F(UnitSoundTest, TheMovementLoopObjectExistsUnderNoSoundButHoldsNothing)
{
    RenderServices::SetNoSound([] { return true; });
    UnitInstance& tank = Tank();
    tank.Sound()->SetMoving(true);
    // A non-null MoveSound() is therefore no proof that a loop is playing; IsValid() tells. A
    // cloaked enemy differs: there the pointer itself stays null.
    ASSERT_NE(tank.Sound()->MoveSound(), nullptr);
    EXPECT_FALSE(tank.Sound()->MoveSound()->IsValid());
    EXPECT_FALSE(tank.Sound()->MoveSound()->PSR().ActingVariation);
}

TEST_F(UnitSoundTest, SkipModeSilencesOneShotsButNotTheLoop)
{
    renderer.SetSkipMode(true);
    UnitInstance& tank = Tank();
    UnitSound& sound = *tank.Sound();
    sound.FireWeapon(WeaponType::main);
    sound.Coma();
    sound.ShieldDestroy();
    sound.SetMoving(true);
    sound.SetMoving(false);
    // Moving again fades the same loop back up, so the list holds one start for two movements;
    // only Release() stops it.
    sound.SetMoving(true);
    sound.Release();
    // The variation's own fade-in (0.5 s); its fade-out of 0.1 s is raised to 0.2 s.
    EXPECT_EQ(Cues(), (Lines{"start snd_engine vol=1 loop", "fade snd_engine vol=1 loop fade=0.5",
                             "fade snd_engine vol=0 loop fade=0.2", "fade snd_engine vol=1 loop fade=0.5",
                             "stop snd_engine vol=1 loop"}));
}

TEST_F(UnitSoundTest, OneShotsOfAUnitFollowItsRow)
{
    UnitInstance& tank = Tank();
    UnitSound& sound = *tank.Sound();
    sound.FireWeapon(WeaponType::main);
    sound.FireWeapon(WeaponType::squad);  // no squad weapon sound in the row
    sound.Coma();
    sound.ShieldDestroy();
    sound.Death();
    EXPECT_EQ(Cues(), (Lines{"play snd_appear_ally vol=1", "play snd_fire vol=1", "play snd_coma vol=1",
                             "play snd_shield vol=1", "play snd_death vol=1"}));
}

TEST_F(UnitSoundTest, ACloakedMovingEnemyStartsNoLoopUntilItUncloaks)
{
    UnitInstance& tank = Tank(BattleTeam::red);
    UnitSound& sound = *tank.Sound();
    sound.UpdateCloak(true);
    sound.SetMoving(true);
    EXPECT_EQ(sound.MoveSound(), nullptr);
    // The unit is still moving, so uncloaking starts the loop without another SetMoving(true).
    // Cloaking again fades it to 0 and logs no stop.
    sound.UpdateCloak(false);
    sound.UpdateCloak(true);
    EXPECT_EQ(Cues(), (Lines{"play snd_appear_enemy vol=1", "start snd_engine vol=1 loop",
                             "fade snd_engine vol=1 loop fade=0.5", "fade snd_engine vol=0 loop fade=0.2"}));
}

TEST_F(UnitSoundTest, MusicStartsOnceAndAgainAfterAStop)
{
    BGMSound::Stop();
    Cues();
    BGMSound::Start("BGM/Battle01");
    // Repeating the current track adds no cue: four calls after the reset give three lines.
    BGMSound::Start("BGM/Battle01");
    BGMSound::Stop();
    BGMSound::Start("BGM/Battle01");
    EXPECT_EQ(Cues(), (Lines{"music BGM/Battle01 vol=1 loop", "music-stop BGM/Battle01 vol=0",
                             "music BGM/Battle01 vol=1 loop"}));
    EXPECT_EQ(BGMSound::Current(), "BGM/Battle01");
}

TEST_F(UnitSoundTest, OnlyTheLeaderOfASquadPlaysItsAppearance)
{
    // Actor() does not show the unit, which leaves time to set the party before the appearance is
    // played.
    ActorComp& member = Actor("Tank", UnitType::heavy);
    // units.back() is the data of the member just made, so no other Actor() call may come in
    // between. The actor gets only the raw address of the party; parties owns it.
    auto& squad = *parties.emplace_back(
        std::make_unique<ActorParty>(std::make_shared<SpawnData>(bm.GetPlayer(0), units.back().get(), 1, 3)));
    squad.mIsSquad = true;
    ActorCompAccess::Party(member) = &squad;
    Show(member);
    Tank();  // alone: leads itself
    // Two units were shown but one cue is expected: the squad member, not being its leader, stays
    // silent.
    EXPECT_EQ(Cues(), (Lines{"play snd_appear_ally vol=1"}));
}

TEST_F(UnitSoundTest, ANameListPlaysEachNameOnceInOrder)
{
    SoundGroup::PlaySound("a,b,,c");
    // Names are trimmed and blank ones skipped: " d , ,e " gives d and e, as "a,b,,c" gives a, b
    // and c.
    SoundGroup::PlaySound(" d , ,e ");
    SoundGroup::PlaySound("");
    EXPECT_EQ(Cues(),
              (Lines{"play a vol=1", "play b vol=1", "play c vol=1", "play d vol=1", "play e vol=1"}));
}

TEST_F(UnitSoundTest, AModelsSoundGroupIsLoadedAndReleasedWithTheBattle)
{
    Write("CH/Loud.json",
          R"({"name": "Loud", "components": [{"type": "SoundGroup", "Sound": "TankSounds"}]})");
    Row("Loud", "Loud");
    // The model file and its row must exist by now, since showing the unit loads the model and
    // with it the group. "Loud" has no UnitSound row, so no appearance cue joins the load and
    // release lines.
    Show(Actor("Loud", UnitType::heavy));
    EXPECT_TRUE(world.GetMixer().IsGroupLoaded("TankSounds"));
    EXPECT_EQ(renderer.LoadedSounds(), (std::set<std::string>{"TankSounds"}));
    renderer.Clear();
    EXPECT_FALSE(world.GetMixer().IsGroupLoaded("TankSounds"));
    EXPECT_EQ(Cues(), (Lines{"load TankSounds vol=1", "release TankSounds vol=1"}));
}

}  // namespace
}  // namespace Torka::Test
