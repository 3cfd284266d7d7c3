// The asset store: the built-in box, each format, a widget's tweens, missing and malformed assets, names
// that would leave the folder, and asynchronous loads counted in frames.
#include "Host/AssetStore.h"

#include "Externals/OstrelLib/LDebug.h"
#include "Host/Tween.h"
#include "Host/UIWidgets.h"
#include "Host/World.h"
#include "OstrelLib/TempFolder.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

namespace Host {
namespace {

// A component with listed fields, as game code registers them.
class FXComp : public Cloneable<FXComp>
{
public:
    std::string AttachBone;
    float Scale = 1;
    // The names listed here are the keys a template may use for this component; the loader reports
    // another key as an unknown field.
    OSTREL_RECORD(FXComp, (AttachBone)(Scale))
};

class AssetStoreTest : public ::testing::Test
{
public:
    // Must stay above the root, which is built from its path: members are initialised in the order
    // of their declaration.
    OstrelTest::TempFolder folder;
    std::filesystem::path root = folder.Path() / "Assets";
    World world;
    std::vector<std::string> errors;
    OstrelLib::LDebug::CallbackToken token = OstrelLib::LDebug::AddLogCallback(
        [this](OstrelLib::LDebug::LogLevel level, const std::string& message) {
            // Warnings are collected together with errors, so a test that expects an empty list
            // also rules out warnings.
            if (level != OstrelLib::LDebug::LogLevel::Info)
                errors.push_back(message);
        });

    AssetStoreTest()
    {
        std::filesystem::create_directories(root / "CH");
        // Ties the "type" text of a template to the class. Without it the loader would know no
        // FXComp.
        AssetStore::RegisterComponent<FXComp>("FXComp");
    }
    ~AssetStoreTest() override
    {
        // The callback captures the fixture, so it has to go before the fixture does. The frame
        // count is shared by all stores, and the last test changes it, hence the reset to 1.
        OstrelLib::LDebug::RemoveLogCallback(token);
        AssetStore::SetAsyncFrames(1);
    }
    void Write(const std::string& name, const std::string& text)
    {
        std::filesystem::create_directories((root / name).parent_path());
        // Binary mode writes the text byte for byte on each platform. The stream is a temporary
        // that closes at the end of the statement, so the file is complete before a store reads
        // it.
        std::ofstream(root / name, std::ios::binary) << text;
    }
    void WriteTexture(const std::string& name, int32_t width, int32_t height)
    {
        Texture t;
        t.width = width;
        t.height = height;
        // The first byte of a pixel is its index, so a test can tell which pixel it reads and in
        // what order rows are stored. The index wraps after 255.
        for (int32_t i = 0; i < width * height; ++i)
            t.pixels.insert(t.pixels.end(), {static_cast<uint8_t>(i), 0x80, 0xFF, 0x40});
        std::filesystem::create_directories((root / name).parent_path());
        WritePng((root / name).string(), t);
    }
};

TEST_F(AssetStoreTest, BuiltInNotFoundIsAMagentaBox)
{
    AssetStore store(std::filesystem::path(TORKA_SOURCE_DIR) / "Data/Assets");
    SceneObject* box = store.Load<SceneObject>("CH/NotFound");
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->Name(), "NotFound");
    auto* drawable = box->GetComponent<MeshDrawable>();
    ASSERT_NE(drawable, nullptr);
    EXPECT_EQ(drawable->Mesh, "Box");
    // A drawable holds names, not objects, so mesh and material are looked up through the store.
    // The 24 positions are four corners for each of six faces, with no corner shared between
    // faces.
    EXPECT_EQ(store.Load<Mesh>(drawable->Mesh)->positions.size(), 24u);
    auto material = store.Load<Material>(drawable->Material);
    ASSERT_NE(material, nullptr);
    EXPECT_EQ(material->GetColor("_Color"), (Color{1, 0, 1, 1}));
    for (const char* sub : {"BG", "CH", "FX", "Misc", "UI", "Widgets"})
        EXPECT_TRUE(std::filesystem::is_directory(store.Root() / sub)) << sub;
    EXPECT_TRUE(errors.empty());
}

TEST_F(AssetStoreTest, TemplateTreeWithPoseAndRegisteredComponents)
{
    Write("FX/Smoke.json", R"({"name": "Smoke", "layer": 5, "position": [1, 2, 3], "scale": [2, 2, 2],
        "components": [{"type": "FXComp", "AttachBone": "Bip01 Head", "Scale": 0.5}],
        "children": [{"name": "Puff", "active": false, "rotation": [0, 90, 0]}]})");
    AssetStore store(root);
    SceneObject* smoke = store.Load<SceneObject>("FX/Smoke");
    ASSERT_NE(smoke, nullptr);
    EXPECT_EQ(smoke->Layer(), 5);
    EXPECT_EQ(smoke->GetTransform().LocalPosition(), (Vector3{1, 2, 3}));
    EXPECT_EQ(smoke->GetComponent<FXComp>()->AttachBone, "Bip01 Head");
    EXPECT_EQ(smoke->GetComponent<FXComp>()->Scale, 0.5f);
    EXPECT_FALSE(smoke->ActiveInHierarchy());  // a template stays out of the frame
    SceneObject* puff = smoke->Find("Puff");
    ASSERT_NE(puff, nullptr);
    EXPECT_FALSE(puff->ActiveSelf());
    // The same object is returned again, so a change made to a loaded template would show in later
    // loads; game objects are made from it with Instantiate.
    EXPECT_EQ(store.Load<SceneObject>("FX/Smoke"), smoke);  // cached

    SceneObject& copy = world.GetScene().Instantiate(*smoke);
    // The copy takes part in the frame though its template doesn't, and it brings the component's
    // fields with it.
    EXPECT_TRUE(copy.ActiveInHierarchy());
    EXPECT_EQ(copy.GetComponent<FXComp>()->AttachBone, "Bip01 Head");
}

TEST_F(AssetStoreTest, WidgetTweensLoadAndPlayFromTheirFields)
{
    // A text that rises 10 units in 0.5 s and fades out in 1 s.
    Write("Widgets/Text.json", R"({"position": [0, 18, 0], "components": [{"type": "Label", "Text": "Up"},
        {"type": "TweenPosition", "duration": 0.5, "from": [0, 18, 0], "to": [0, 28, 0]},
        {"type": "TweenColor", "duration": 1, "from": [1, 1, 1, 1], "to": [1, 1, 1, 0]}]})");
    AssetStore store(root);
    SceneObject* text = store.Load<SceneObject>("Widgets/Text");
    ASSERT_NE(text, nullptr);
    SceneObject& copy = world.GetScene().Instantiate(*text);
    auto* rise = copy.GetComponent<TweenPosition>();
    auto* fade = copy.GetComponent<TweenColor>();
    ASSERT_NE(rise, nullptr);
    ASSERT_NE(fade, nullptr);
    EXPECT_EQ(rise->Duration(), 0.5f);
    EXPECT_EQ(fade->Duration(), 1.0f);
    // Halfway through its 0.5 s the rise is at 18 + 10 * 0.5 = 23, while the fade is a quarter
    // through its second at 0.75. These numbers are exact in binary, so plain equality works.
    world.Frame(0.25f);
    EXPECT_EQ(copy.GetTransform().LocalPosition(), (Vector3{0, 23, 0}));
    EXPECT_EQ(copy.GetComponent<Label>()->GetAlpha(), 0.75f);
    world.Frame(0.25f);
    // Brings the total to 1 s. The rise ended at 0.5 s and must hold its end value through this
    // frame; a finished tween switches itself off.
    world.Frame(0.5f);
    EXPECT_EQ(copy.GetTransform().LocalPosition(), (Vector3{0, 28, 0}));
    EXPECT_EQ(copy.GetComponent<Label>()->GetAlpha(), 0.0f);
    EXPECT_FALSE(rise->Enabled());
    EXPECT_FALSE(fade->Enabled());
    EXPECT_TRUE(errors.empty());
}

TEST_F(AssetStoreTest, EachFormat)
{
    Write("Misc/Tri.mesh.json", R"({"positions": [[0,0,0],[0,1,0],[1,1,0]], "uv1": [[0,0],[0,1],[1,1]],
        "colors": [[1,0,0,1],[0,1,0,1],[0,0,1,1]], "subMeshes": [[0,1,2],[2,1,0]]})");
    // The picture and the atlas share the name "UI/Common". The type asked for picks the file's
    // ending, so the two don't collide.
    WriteTexture("UI/Common.png", 4, 2);
    Write("UI/Common.atlas.json", R"({"texture": "UI/Common", "sprites": {"ok": [1, 0, 3, 2]}})");
    Write("CH/Tank.mat.json", R"({"shader": "Unit/Standard", "queue": 3000, "keywords": ["RIM_ON"],
        "properties": {"_MainTex": "CH/Tank", "_Alpha": 0.25, "PivotUV": [0.5, 0.5, 0]}})");
    Write("Sound/Boom.clip.json", R"({"length": 1.25})");
    AssetStore store(root);

    auto mesh = store.Load<Mesh>("Misc/Tri");
    ASSERT_NE(mesh, nullptr);
    EXPECT_EQ(mesh->uv1[2], (TexCoord{1, 1}));
    EXPECT_EQ(mesh->colors[1], (Color{0, 1, 0, 1}));
    EXPECT_EQ(mesh->subMeshes, (std::vector<std::vector<int32_t>>{{0, 1, 2}, {2, 1, 0}}));
    auto texture = store.Load<Texture>("UI/Common");
    ASSERT_NE(texture, nullptr);
    EXPECT_EQ(texture->width, 4);
    // Pixel 5 of the 4 by 2 picture starts at byte 5 * 4 = 20, and its first byte is 5. It lies in
    // the second row, so a flipped or shifted row order would show.
    EXPECT_EQ(std::vector<uint8_t>(texture->pixels.begin() + 20, texture->pixels.begin() + 24),
              (std::vector<uint8_t>{5, 0x80, 0xFF, 0x40}));
    auto atlas = store.Load<SpriteAtlas>("UI/Common");
    ASSERT_NE(atlas, nullptr);
    EXPECT_EQ(atlas->Find("ok"), (SpriteRect{1, 0, 3, 2}));
    // Compares pointers: the atlas uses the texture the store already holds, not a second copy.
    EXPECT_EQ(atlas->texture, texture);
    auto material = store.Load<Material>("CH/Tank");
    ASSERT_NE(material, nullptr);
    EXPECT_EQ(material->Shader(), "Unit/Standard");
    EXPECT_EQ(material->RenderQueue(), 3000);
    EXPECT_TRUE(material->IsKeywordEnabled("RIM_ON"));
    // A material keeps the texture's name without loading it: no picture "CH/Tank" was written,
    // and still no error is logged.
    EXPECT_EQ(material->GetTexture("_MainTex"), "CH/Tank");
    EXPECT_EQ(material->GetFloat("_Alpha"), 0.25f);
    EXPECT_EQ(material->GetVector("PivotUV"), (Vector3{0.5f, 0.5f, 0}));
    EXPECT_EQ(store.Load<SoundClip>("Sound/Boom")->length, 1.25f);
    for (const char* primitive : {"Box", "Cylinder", "Quad", "Plane"})
        EXPECT_NE(store.Load<Mesh>(primitive), nullptr) << primitive;
    EXPECT_TRUE(errors.empty());
}

TEST_F(AssetStoreTest, MissingAssetIsNoneAndLoggedOncePerName)
{
    AssetStore store(root);
    EXPECT_EQ(store.Load<SceneObject>("CH/Nothing"), nullptr);
    EXPECT_EQ(store.Load<SceneObject>("CH/Nothing"), nullptr);
    EXPECT_EQ(store.Load<Texture>("UI/Nothing"), nullptr);
    // The quiet variant returns null as well, but it neither logs nor enters the name in the list
    // of missing assets.
    EXPECT_EQ(store.TryLoad<Texture>("UI/Quiet"), nullptr);
    EXPECT_EQ(errors, (std::vector<std::string>{"asset not found: CH/Nothing (Template)",
                                                "asset not found: UI/Nothing (Texture)"}));
    EXPECT_EQ(store.Missing(), (std::vector<std::string>{"CH/Nothing", "UI/Nothing"}));
}

struct Malformed
{
    const char* file;
    const char* text;
    // Selects the loader and so the file's ending, which is why the name beside it has none.
    AssetType type;
    const char* name;
    const char* expected;  // in the one error line, after the file's name
};

TEST_F(AssetStoreTest, MalformedFileLogsOneErrorNamingFileAndPlaceAndCountsAsMissing)
{
    // The expected texts give the place as a path from the root "$", with list indices from 0. In
    // the first case the JSON itself is broken, so line and column are given instead; in the mesh
    // case one vertex exists, hence the range 0..0.
    const Malformed cases[] = {
        {"CH/A.json", "{\"name\": \"A\",\n \"children\": [}", AssetType::Template, "CH/A", "line 2, column"},
        {"CH/B.json", R"({"components": [{"type": "FXKomp"}]})", AssetType::Template, "CH/B",
         "$.components[0].type: unknown component type \"FXKomp\" (did you mean \"FXComp\"?)"},
        {"CH/C.json", R"({"components": [{"type": "FXComp", "AttachBon": "x"}]})", AssetType::Template,
         "CH/C", "$.components[0].AttachBon: unknown field"},
        {"CH/D.json", R"({"children": [{"nmae": "x"}]})", AssetType::Template, "CH/D",
         "$.children[0].nmae: unknown member"},
        {"CH/E.json", R"({"components": [{"type": "FXComp", "Scale": "big"}]})", AssetType::Template, "CH/E",
         "$.components[0].Scale"},
        {"UI/F.png", "not a png at all", AssetType::Texture, "UI/F", "bad PNG"},
        {"Misc/G.mesh.json", R"({"positions": [[0,0,0]], "subMeshes": [[0,0,1]]})", AssetType::Mesh, "Misc/G",
         "$.subMeshes[0][2]: vertex 1 outside 0..0"},
        {"Misc/H.mesh.json", R"({"positions": [[0,0]]})", AssetType::Mesh, "Misc/H", "$.positions[0]"},
        {"CH/I.mat.json", R"({"properties": {"_Color": [1, 0]}})", AssetType::Material, "CH/I",
         "$.properties._Color"},
        {"Sound/J.clip.json", R"({"lenght": 1})", AssetType::Clip, "Sound/J", "$.lenght: unknown member"},
        {"UI/K.atlas.json", R"({"texture": "UI/Nope", "sprites": {}})", AssetType::Atlas, "UI/K",
         "$.texture"},
        {"Widgets/L.json", R"({"components": [{"type": "TweenColor", "to": [1, 1, 1]}]})",
         AssetType::Template, "Widgets/L", "$.components[0].to"},
        {"Widgets/M.json", R"({"components": [{"type": "TweenPosition", "duration": -0.5}]})",
         AssetType::Template, "Widgets/M", "$.components[0].duration: negative"},
        {"Widgets/N.json", R"({"components": [{"type": "TweenColor", "duraton": 1}]})", AssetType::Template,
         "Widgets/N", "$.components[0].duraton: unknown field"},
    };
    for (const Malformed& c : cases) {
        SCOPED_TRACE(c.file);
        Write(c.file, c.text);
        // A new store for each case, so its list of missing names starts empty and must end with
        // this one name.
        AssetStore store(root);
        errors.clear();
        EXPECT_FALSE(store.LoadAny(c.type, c.name, true));
        // The second attempt must fail without another message, so the single error expected below
        // covers both loads.
        EXPECT_FALSE(store.LoadAny(c.type, c.name, true));
        // An ASSERT, because the lines after it read the first element.
        ASSERT_EQ(errors.size(), 1u);
        EXPECT_NE(errors[0].find(c.file), std::string::npos) << errors[0];
        EXPECT_NE(errors[0].find(c.expected), std::string::npos) << errors[0];
        EXPECT_EQ(store.Missing(), std::vector<std::string>{c.name});
    }
}

TEST_F(AssetStoreTest, NamesThatWouldLeaveTheFolderAreRefused)
{
    // A template next to the folder, which a name with ".." would reach.
    std::ofstream(folder.Path() / "Secret.json") << R"({"name": "Secret"})";
    AssetStore store(root);
    // The explicit length of 10 keeps the zero byte and what follows it; without it the string
    // would end at "CH/A".
    const std::string names[] = {
        "../Secret", "CH/../../Secret", "/etc/passwd", "CH\\..\\..\\Secret", std::string("CH/A\0.json", 10),
        ""};
    for (const std::string& name : names) {
        SCOPED_TRACE(name);
        errors.clear();
        // With the prefix, "../Secret" becomes "CH/../Secret", which would still end inside the
        // folder. It is refused all the same: the name is judged by its parts, not by where it
        // leads.
        EXPECT_EQ(store.Load<SceneObject>("CH/" + name), nullptr);
        EXPECT_EQ(store.Load<SceneObject>(name), nullptr);
        EXPECT_FALSE(store.Contains(name));
        EXPECT_FALSE(errors.empty());
    }
    // Six names, with and without the prefix, make twelve.
    EXPECT_EQ(store.Missing().size(), 12u);  // each name once; "CH/" + "" is a plain missing name
}

TEST_F(AssetStoreTest, AsyncLoadIsDoneAfterItsFramesAndWakesARoutine)
{
    Write("CH/Tank.clip.json", R"({"length": 2})");
    AssetStore store(root);
    // With the default of one frame the request is unfinished until the world's next frame, and
    // its asset is empty until then.
    AssetRequest once = store.LoadAsync(AssetType::Clip, "CH/Tank");
    EXPECT_FALSE(once.IsDone());
    EXPECT_FALSE(once.Asset());
    world.Frame(0.1f);
    EXPECT_TRUE(once.IsDone());
    EXPECT_EQ(once.Asset().As<SoundClip>()->length, 2.0f);

    AssetStore::SetAsyncFrames(3);
    class Host : public Cloneable<Host>
    {
    };
    auto& host = world.GetScene().CreateObject("host").AddComponent<Host>();
    std::vector<int64_t> resumed;
    // The lambda captures nothing and takes what it needs as parameters: a coroutine may outlive
    // the lambda object and the captures in it, while the objects referred to here last as long as
    // the test.
    auto body = [](AssetStore& s, World& w, std::vector<int64_t>& out) -> Routine {
        AssetRequest request = s.LoadAsync(AssetType::Clip, "CH/Tank");
        // Suspends the routine until the request is done; the code after it can then read the
        // asset.
        co_yield request;
        out.push_back(w.FrameCount());
        out.push_back(request.Asset() ? 1 : 0);
    };
    host.StartRoutine(body(store, world, resumed));
    // One frame ran before, so the loop ends at frame 5, one past the expected wake-up. A routine
    // that resumed twice would have added more entries.
    for (int i = 0; i < 4; ++i)
        world.Frame(0.1f);
    EXPECT_EQ(resumed, (std::vector<int64_t>{4, 1}));  // started in frame 1, done in frame 4
}

}  // namespace
}  // namespace Host
