/*
 * Loads named assets from a folder, turning files into shared read-only values or, for templates,
 * into scene objects under an inactive holder. LoadAny is the centre: it checks the name, looks in
 * the caches, then hands the file to ReadValue or Materialise and turns their exceptions into one
 * report per asset. Values are cached for the store's life, while templates belong to the current
 * World and are rebuilt from their cached JSON when it changes. LoadAsync loads at once and only
 * delays, by the World's frame count, when the result can be seen.
 */
#include "Host/AssetStore.h"

#include "Externals/OstrelLib/LDebug.h"
#include "Externals/OstrelLib/LErrors.h"
#include "Host/Camera.h"
#include "Host/ClipPlayer.h"
#include "Host/Drawable.h"
#include "Host/Lighting.h"
#include "Host/ParticleEmitter.h"
#include "Host/Scene.h"
#include "Host/Tween.h"
#include "Host/UIWidgets.h"
#include "Host/World.h"

#include <fstream>
#include <iterator>
#include <sstream>

namespace Host {

namespace {

// Rows are held as plain lists of numbers, so a wrong width gets past the JSON reader and is
// caught by ReadMesh, which can name the field and row.
struct MeshFile
{
    std::vector<std::vector<float>> positions;
    std::vector<std::vector<float>> uv0;
    std::vector<std::vector<float>> uv1;
    std::vector<std::vector<float>> uv2;
    std::vector<std::vector<float>> colors;
    std::vector<std::vector<int32_t>> subMeshes;
    OSTREL_RECORD(MeshFile, (positions)(uv0)(uv1)(uv2)(colors)(subMeshes))
};

// Each sprite's list is x, y, width, height in pixels of the named texture; ReadValue checks the
// length and the bounds.
struct AtlasFile
{
    std::string texture;
    tsl::ordered_map<std::string, std::vector<int32_t>> sprites;
    OSTREL_RECORD(AtlasFile, (texture)(sprites))
};

struct ClipFile
{
    float length = 0;
    OSTREL_RECORD(ClipFile, (length))
};

// The error leaves out the file name because LoadAny puts it in front of the message.
std::string ReadText(const std::filesystem::path& file)
{
    std::ifstream in(file, std::ios::binary);
    if (!in)
        throw OstrelLib::FormatError("cannot be read");
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// The components of a numeric tuple; a misfit fails at the reader's path.
std::vector<float> Floats(const boost::json::value& v, std::size_t count, OstrelLib::LJsonReader& r)
{
    const boost::json::array* array = v.if_array();
    // The code below relies on Fail throwing: after it, array is used without another null check.
    if (array == nullptr || array->size() != count)
        r.Fail("an array of " + std::to_string(count) + " numbers", v);
    std::vector<float> out;
    for (std::size_t i = 0; i < count; ++i) {
        // While scope lives, the index is part of the reader's path, so an error points at the
        // exact element.
        auto scope = r.Enter(i);
        out.push_back(r.Float((*array)[i]));
    }
    return out;
}

Vector3 ToVector3(const boost::json::value& v, OstrelLib::LJsonReader& r)
{
    const auto f = Floats(v, 3, r);
    return {f[0], f[1], f[2]};
}

// Makes a misspelt member an error. Without it a material with "quue" would load and quietly keep
// its default render queue.
void CheckMembers(const boost::json::object& object, const std::vector<std::string_view>& known,
                  OstrelLib::LJsonReader& r)
{
    for (const auto& entry : object) {
        const std::string_view key(entry.key().data(), entry.key().size());
        bool found = false;
        for (std::string_view k : known)
            found = found || k == key;
        if (!found) {
            auto scope = r.Enter(key);
            r.FailUnknown("unknown member", known);
        }
    }
}

// Fills the mesh one field at a time and checks each field before copying it. The positions fix
// the vertex count that the other channels and the triangle indices are measured against, so they
// come first. A misfit throws, and the partly filled mesh is dropped with it.
std::shared_ptr<const Mesh> ReadMesh(const std::string& text, std::string_view name)
{
    const MeshFile file = OstrelLib::LJson::FromJson<MeshFile>(text, true, OstrelLib::LJsonRead::Strict);
    auto mesh = std::make_shared<Mesh>();
    mesh->name = std::string(name);
    // Checks one field: each row must hold width numbers and, with sameCount, a field that is not
    // empty needs one row per position. For 4 positions, 3 rows of uv0 fail with "$.uv0: 3 entries
    // for 4 positions", while an empty uv0 passes.
    auto tuples = [&](const std::vector<std::vector<float>>& rows, std::string_view field, std::size_t width,
                      bool sameCount) {
        if (sameCount && !rows.empty() && rows.size() != file.positions.size())
            throw OstrelLib::FormatError("$." + std::string(field) + ": " + std::to_string(rows.size()) +
                                         " entries for " + std::to_string(file.positions.size()) +
                                         " positions");
        for (std::size_t i = 0; i < rows.size(); ++i)
            if (rows[i].size() != width)
                throw OstrelLib::FormatError("$." + std::string(field) + "[" + std::to_string(i) +
                                             "]: " + std::to_string(rows[i].size()) + " numbers where " +
                                             std::to_string(width) + " belong");
    };
    tuples(file.positions, "positions", 3, false);
    for (const auto& p : file.positions)
        mesh->positions.push_back({p[0], p[1], p[2]});
    // Pairs each source with its target so the three channels share one loop. The order must match
    // uvNames, or errors would name the wrong field.
    const std::pair<const std::vector<std::vector<float>>*, std::vector<TexCoord>*> uvs[] = {
        {&file.uv0, &mesh->uv0}, {&file.uv1, &mesh->uv1}, {&file.uv2, &mesh->uv2}};
    const char* uvNames[] = {"uv0", "uv1", "uv2"};
    for (std::size_t s = 0; s < 3; ++s) {
        tuples(*uvs[s].first, uvNames[s], 2, true);
        for (const auto& uv : *uvs[s].first)
            uvs[s].second->push_back({uv[0], uv[1]});
    }
    tuples(file.colors, "colors", 4, true);
    for (const auto& c : file.colors)
        mesh->colors.push_back({c[0], c[1], c[2], c[3]});
    // Kept as a signed 64-bit number so that the comparison with the signed indices below needs no
    // conversion to unsigned. With no positions it is 0 and any index fails.
    const auto count = static_cast<int64_t>(mesh->positions.size());
    for (std::size_t s = 0; s < file.subMeshes.size(); ++s) {
        const auto& tris = file.subMeshes[s];
        const std::string at = "$.subMeshes[" + std::to_string(s) + "]";
        // Three indices make one triangle: 6 give two, 7 are refused. An empty list passes and
        // still takes its place, so later sub-meshes keep their numbers.
        if (tris.size() % 3 != 0)
            throw OstrelLib::FormatError(at + ": " + std::to_string(tris.size()) +
                                         " indices, not whole triangles");
        for (std::size_t i = 0; i < tris.size(); ++i)
            if (tris[i] < 0 || tris[i] >= count)
                throw OstrelLib::FormatError(at + "[" + std::to_string(i) + "]: vertex " +
                                             std::to_string(tris[i]) + " outside 0.." +
                                             std::to_string(count - 1));
        mesh->subMeshes.push_back(tris);
    }
    return mesh;
}

// Walks the JSON by hand instead of using a record, because the kind of a property's value decides
// which setter it goes to. A member that is absent leaves the new Material's own default in place.
std::shared_ptr<const Material> ReadMaterial(const std::string& text, std::string_view name)
{
    const boost::json::value json = OstrelLib::LJson::Parse(text, OstrelLib::LJsonRead::Strict);
    OstrelLib::LJsonReader r(nullptr, OstrelLib::LJsonRead::Strict);
    const boost::json::object* object = json.if_object();
    if (object == nullptr)
        r.Fail("an object", json);
    CheckMembers(*object, {"shader", "queue", "keywords", "properties"}, r);
    auto material = std::make_shared<Material>();
    material->SetName(std::string(name));
    if (const auto* v = object->if_contains("shader")) {
        auto scope = r.Enter("shader");
        std::string shader;
        OstrelLib::LJsonTraits<std::string>::Read(*v, shader, r);
        material->SetShader(std::move(shader));
    }
    if (const auto* v = object->if_contains("queue")) {
        auto scope = r.Enter("queue");
        material->SetRenderQueue(static_cast<int32_t>(r.Signed(*v, 0, 5000)));
    }
    if (const auto* v = object->if_contains("keywords")) {
        auto scope = r.Enter("keywords");
        std::vector<std::string> keywords;
        OstrelLib::LJsonTraits<std::vector<std::string>>::Read(*v, keywords, r);
        for (const auto& k : keywords)
            material->EnableKeyword(k);
    }
    if (const auto* v = object->if_contains("properties")) {
        auto scope = r.Enter("properties");
        const boost::json::object* props = v->if_object();
        if (props == nullptr)
            r.Fail("an object", *v);
        for (const auto& entry : *props) {
            const std::string key(entry.key().data(), entry.key().size());
            auto inner = r.Enter(key);
            const boost::json::value& value = entry.value();
            // The JSON kind alone selects the setter: text is a texture name, a number a float, 3
            // numbers a vector and 4 a colour. So [1, 0, 0] is stored as a vector and [1, 0, 0, 1]
            // as a colour; an array of 2 or 5 is refused.
            if (value.is_string()) {
                material->SetTexture(key, std::string(value.get_string().c_str()));
            } else if (value.is_number()) {
                material->SetFloat(key, r.Float(value));
            } else if (const auto* a = value.if_array(); a != nullptr && a->size() == 3) {
                material->SetVector(key, ToVector3(value, r));
            } else if (a != nullptr && a->size() == 4) {
                // The pointer a comes from the previous condition and is still in scope; it is
                // null when the value is not an array.
                const auto c = Floats(value, 4, r);
                material->SetColor(key, Color{c[0], c[1], c[2], c[3]});
            } else {
                r.Fail("a number, a texture name, a vector of 3 or a colour of 4 numbers", value);
            }
        }
    }
    return material;
}

}  // namespace

std::string_view AssetTypeName(AssetType type)
{
    switch (type) {
    case AssetType::Template:
        return "Template";
    case AssetType::Mesh:
        return "Mesh";
    case AssetType::Texture:
        return "Texture";
    case AssetType::Atlas:
        return "Atlas";
    case AssetType::Material:
        return "Material";
    case AssetType::Clip:
        return "Clip";
    }
    // Reached for a value that no case names, such as a bad cast, so messages still have a word to
    // print.
    return "Unknown";
}

// ---- Requests

AssetRequest::AssetRequest(AnyAsset asset, int64_t doneFrame, bool counted)
    : mState(std::make_shared<State>(State{std::move(asset), doneFrame, counted}))
{
}

// A request that is not counted is done from the start. A counted one is done once the world's
// frame count reaches doneFrame: with doneFrame 11 it is waiting in frame 10 and done from frame
// 11 on.
bool AssetRequest::State::Done() const
{
    if (!counted)
        return true;
    try {
        return World::Current().FrameCount() >= doneFrame;
    } catch (const OstrelLib::InvalidOperationError&) {
        return true;  // the world is gone: nothing counts frames any more
    }
}

bool AssetRequest::IsDone() const
{
    // A request without state counts as done, so code waiting on it does not wait forever.
    return !mState || mState->Done();
}

// The asset is already loaded inside the state but is held back until the request is done. An
// empty result before that means "not yet"; afterwards it means the load gave nothing.
AnyAsset AssetRequest::Asset() const
{
    return mState && mState->Done() ? mState->asset : AnyAsset{};
}

Wait AssetRequest::AsWait() const
{
    // Captures the shared state and not this, so the wait stays valid after the request object is
    // gone.
    return Wait::Until([state = mState] { return !state || state->Done(); });
}

// ---- The store

namespace {

// Shared by all stores and read at each LoadAsync call, so a change does not move requests already
// made.
int32_t gAsyncFrames = 1;

std::unique_ptr<AssetStore>& BuiltInSlot()
{
    static std::unique_ptr<AssetStore> store;
    return store;
}

// The template suffix is also the tail of the other JSON suffixes, so a file name alone does not
// tell its type; the type has to travel with the name.
constexpr std::string_view Suffix(AssetType type)
{
    switch (type) {
    case AssetType::Template:
        return ".json";
    case AssetType::Mesh:
        return ".mesh.json";
    case AssetType::Texture:
        return ".png";
    case AssetType::Atlas:
        return ".atlas.json";
    case AssetType::Material:
        return ".mat.json";
    case AssetType::Clip:
        return ".clip.json";
    }
    return "";
}

// The order in which Contains tries the types when none is given. A new type has to be added here
// to be found that way.
constexpr AssetType AllTypes[] = {AssetType::Template, AssetType::Mesh,     AssetType::Texture,
                                  AssetType::Atlas,    AssetType::Material, AssetType::Clip};

// The type becomes one leading character, so a mesh and a texture both named "crate" get separate
// entries in maps that share this key.
std::string Key(AssetType type, std::string_view name)
{
    return std::string(1, static_cast<char>('0' + static_cast<int>(type))) + std::string(name);
}

}  // namespace

AssetStore::AssetStore(std::filesystem::path root, std::string name)
    : mRoot(std::move(root)), mName(std::move(name))
{
    // Reads mRoot, since root was moved from above. A store on "packs/winter" without a name is
    // called "winter".
    if (mName.empty())
        mName = mRoot.filename().string();
}

AssetStore::~AssetStore()
{
    // The templates hang under the holder, so it is removed from the scene with the store. The
    // handle gives null if the holder is already gone.
    if (SceneObject* holder = mHolder.Get(); holder != nullptr)
        holder->GetScene().Destroy(*holder);
}

// Made on first use with a path relative to the working directory. A folder that is not there is
// no error at this point; it shows when assets are loaded.
AssetStore& AssetStore::BuiltIn()
{
    auto& slot = BuiltInSlot();
    if (!slot)
        slot = std::make_unique<AssetStore>("Data/Assets", "Resources");
    return *slot;
}

void AssetStore::SetBuiltInRoot(std::filesystem::path root)
{
    // Destroys the previous built-in store with its caches and template holder. References from
    // BuiltIn() must not be kept across this call, though values held by shared pointer live on.
    BuiltInSlot() = std::make_unique<AssetStore>(std::move(root), "Resources");
}

int32_t AssetStore::AsyncFrames()
{
    return gAsyncFrames;
}

void AssetStore::SetAsyncFrames(int32_t frames)
{
    gAsyncFrames = frames < 0 ? 0 : frames;
}

// The keys are the "type" texts used in template files, so renaming one breaks the templates that
// use it. The table is filled once, on first use, and AddComponentType later changes this same
// map.
std::unordered_map<std::string, AssetStore::ComponentType>& AssetStore::ComponentTypes()
{
    static std::unordered_map<std::string, ComponentType> types = [] {
        std::unordered_map<std::string, ComponentType> built;
        built.emplace("MeshDrawable", MakeType<MeshDrawable>());
        built.emplace("RigidPartsDrawable", MakeType<RigidPartsDrawable>());
        built.emplace("SpriteDrawable", MakeType<SpriteDrawable>());
        built.emplace("TrailDrawable", MakeType<TrailDrawable>());
        built.emplace("ParticleEmitter", MakeType<ParticleEmitter>());
        built.emplace("ClipPlayer", MakeType<ClipPlayer>());
        built.emplace("Camera", MakeType<Camera>());
        built.emplace("Light", MakeType<Light>());
        built.emplace("Panel", MakeType<Panel>());
        built.emplace("Label", MakeType<Label>());
        built.emplace("InputField", MakeType<InputField>());
        built.emplace("Sprite", MakeType<Sprite>());
        built.emplace("UIImage", MakeType<UIImage>());
        built.emplace("Button", MakeType<Button>());
        built.emplace("GridLayout", MakeType<GridLayout>());
        built.emplace("TableLayout", MakeType<TableLayout>());
        built.emplace("ScrollArea", MakeType<ScrollArea>());
        built.emplace("ScrollBar", MakeType<ScrollBar>());
        built.emplace("TextList", MakeType<TextList>());
        built.emplace("BoxCollider", MakeType<BoxCollider>());
        built.emplace("BoxCollider2D", MakeType<BoxCollider2D>());
        built.emplace("TweenColor", MakeType<TweenColor>());
        built.emplace("TweenPosition", MakeType<TweenPosition>());
        built.emplace("TweenScale", MakeType<TweenScale>());
        built.emplace("TweenAlpha", MakeType<TweenAlpha>());
        return built;
    }();
    return types;
}

void AssetStore::AddComponentType(std::string typeName, ComponentType type)
{
    // Assignment replaces an existing entry, so a built-in type can be overridden. Register a type
    // before loading a template that uses it: a template that fails on an unknown type stays
    // failed in that store.
    ComponentTypes()[std::move(typeName)] = std::move(type);
}

bool AssetStore::Exists() const
{
    std::error_code ec;
    return std::filesystem::is_directory(mRoot, ec);
}

// Keeps the joined path below mRoot. A leading '/' would make the join discard mRoot, ".." could
// climb out of it, and a null character would cut the path short when it reaches the system. The
// ".." test is a plain text search, so a name like "a..b" is refused too.
bool AssetStore::IsSafeName(std::string_view name)
{
    return !name.empty() && name.front() != '/' && name.find("..") == std::string_view::npos &&
           name.find('\\') == std::string_view::npos && name.find('\0') == std::string_view::npos;
}

std::filesystem::path AssetStore::FileOf(AssetType type, std::string_view name) const
{
    // The suffix is appended, not swapped for an extension: mesh "tank.v2" becomes
    // "tank.v2.mesh.json". The name is not checked here, so callers that open the file test it
    // with IsSafeName first.
    return mRoot / (std::string(name) + std::string(Suffix(type)));
}

bool AssetStore::Contains(std::string_view name, AssetType type) const
{
    if (!IsSafeName(name))
        return false;
    // A primitive mesh exists without a file; ReadValue has the matching fallback.
    if (type == AssetType::Mesh && Mesh::Primitive(name))
        return true;
    std::error_code ec;
    return std::filesystem::is_regular_file(FileOf(type, name), ec);
}

bool AssetStore::Contains(std::string_view name) const
{
    for (AssetType type : AllTypes)
        if (Contains(name, type))
            return true;
    return false;
}

// Records and logs the first failure for a type and name and drops later ones, so an asset asked
// for in every frame leaves a single log line. The lists of missing names and of messages grow
// together, one entry each per failure.
void AssetStore::Count(AssetType type, std::string_view name, OstrelLib::LDebug::LogLevel level,
                       const std::string& message)
{
    if (!mReported.emplace(Key(type, name), true).second)
        return;
    mMissing.emplace_back(name);
    mFailures.push_back(message);
    OstrelLib::LDebug::Log(level, message);
}

void AssetStore::ReportMissing(AssetType type, std::string_view name)
{
    Count(type, name, OstrelLib::LDebug::LogLevel::Warning,
          "asset not found: " + std::string(name) + " (" + std::string(AssetTypeName(type)) + ")");
}

// Gives an empty asset when the name is refused, the file is missing or its content is broken. A
// missing file is not remembered, so one that appears later is found; a broken one is remembered
// as null and is not read again by this store. logMissing silences only the missing case.
AnyAsset AssetStore::LoadAny(AssetType type, std::string_view name, bool logMissing)
{
    if (!IsSafeName(name)) {
        std::string shown;
        // Writes a null character as the two characters \0, so the refused name can be read in
        // full in the log.
        for (char c : name)
            shown += c == '\0' ? std::string("\\0") : std::string(1, c);
        Count(type, name, OstrelLib::LDebug::LogLevel::Error,
              "asset name refused: \"" + shown + "\" (" + std::string(AssetTypeName(type)) +
                  "): it would leave the asset folder");
        return {};
    }
    const std::string key = Key(type, name);
    const std::filesystem::path file = FileOf(type, name);
    auto fail = [&](const std::string& what) {
        // Readers that name the file themselves are not given it twice.
        const std::string shown = file.generic_string();
        // Searching backwards from position 0 can match only at the very start, so this tests
        // whether the message already begins with the file name.
        Count(type, name, OstrelLib::LDebug::LogLevel::Error,
              what.rfind(shown, 0) == 0 ? what : shown + ": " + what);
    };

    if (type == AssetType::Template) {
        // Templates live in the current world: a new world (or a destroyed holder) starts them afresh.
        World& world = World::Current();
        // Only the built objects are dropped. The parsed JSON in mTemplateTexts stays, so
        // templates are rebuilt for the new world without reading the disk again.
        if (!mHolder || &mHolder->GetWorld() != &world) {
            mTemplates.clear();
            SceneObject& holder = world.GetScene().CreateObject("AssetTemplates:" + mName);
            // Switched off before any template is placed below it, so their components are
            // attached under an inactive parent.
            holder.SetActive(false);
            holder.SetHidden(true);
            mHolder = &holder;
        }
        // The entry can outlive its object. When the handle is empty because the template was
        // destroyed, the code goes on and builds it again.
        if (const auto it = mTemplates.find(key); it != mTemplates.end() && it->second)
            return {it->second, nullptr};
        auto text = mTemplateTexts.find(key);
        if (text == mTemplateTexts.end()) {
            if (!Contains(name, type)) {
                if (logMissing)
                    ReportMissing(type, name);
                return {};
            }
            // Stays null if reading or parsing throws, and is stored that way below as the mark of
            // a broken file.
            std::shared_ptr<const boost::json::value> json;
            try {
                json = std::make_shared<const boost::json::value>(
                    OstrelLib::LJson::Parse(ReadText(file), OstrelLib::LJsonRead::Strict));
            } catch (const std::exception& e) {
                fail(e.what());
            }
            text = mTemplateTexts.emplace(key, std::move(json)).first;
        }
        // Null means an earlier failure that was already reported, so nothing more is logged.
        if (!text->second)
            return {};
        SceneObject* made = nullptr;
        try {
            made = Materialise(name, *text->second);
        } catch (const std::exception& e) {
            fail(e.what());
            // The JSON parsed but could not be built. Dropping it makes later loads stop at the
            // null check above instead of building and tearing down the same object again.
            text->second = nullptr;
            return {};
        }
        // Overwrites on purpose: the key may still hold the empty handle of a destroyed template,
        // which emplace would leave in place.
        mTemplates[key] = made;
        return {made, nullptr};
    }

    // A hit may hold null, which is the remembered failure of a broken file.
    if (const auto it = mValues.find(key); it != mValues.end())
        return {{}, it->second};
    if (!Contains(name, type)) {
        if (logMissing)
            ReportMissing(type, name);
        return {};
    }
    std::shared_ptr<const void> value;
    try {
        value = ReadValue(type, file, name);
    } catch (const std::exception& e) {
        fail(e.what());
    }
    // Inserted by key and not through an earlier iterator, because reading an atlas loads its
    // texture through LoadAny and so changes mValues in the meantime. A null value is stored as
    // well.
    mValues.emplace(key, value);
    return {{}, value};
}

// Builds one value from its file and throws when the content is wrong; LoadAny catches that and
// adds the file name. It is called only after Contains has said yes.
std::shared_ptr<const void> AssetStore::ReadValue(AssetType type, const std::filesystem::path& file,
                                                  std::string_view name)
{
    std::error_code ec;
    // Contains accepted the name without a file, so it must be a primitive. The file is looked for
    // first, so a mesh file with a primitive's name takes its place.
    if (type == AssetType::Mesh && !std::filesystem::is_regular_file(file, ec))
        return Mesh::Primitive(name);
    switch (type) {
    case AssetType::Mesh:
        return ReadMesh(ReadText(file), name);
    case AssetType::Texture: {
        auto texture = std::make_shared<Texture>(ReadPng(file.string()));
        texture->name = std::string(name);
        return texture;
    }
    case AssetType::Atlas: {
        const AtlasFile data =
            OstrelLib::LJson::FromJson<AtlasFile>(ReadText(file), true, OstrelLib::LJsonRead::Strict);
        auto atlas = std::make_shared<SpriteAtlas>();
        atlas->name = std::string(name);
        // Goes through the same cache as a direct load, so the atlas and other users share one
        // Texture. A missing texture is not reported by itself, because the error below names it
        // as the atlas's failure; a broken one still gets its own report.
        atlas->texture = LoadAny(AssetType::Texture, data.texture, false).As<Texture>();
        if (!atlas->texture)
            throw OstrelLib::FormatError("$.texture: no texture \"" + data.texture + "\"");
        for (const auto& [sprite, rect] : data.sprites) {
            const std::string at = "$.sprites." + sprite;
            if (rect.size() != 4)
                throw OstrelLib::FormatError(at + ": " + std::to_string(rect.size()) +
                                             " numbers where x, y, width, height belong");
            const SpriteRect r{rect[0], rect[1], rect[2], rect[3]};
            // The sums are made in 64 bits so that a large x or y cannot overflow and slip
            // through. In a texture 64 wide, x 48 with width 16 ends exactly at 64 and passes;
            // width 17 is refused.
            if (r.x < 0 || r.y < 0 || r.width <= 0 || r.height <= 0 ||
                static_cast<int64_t>(r.x) + r.width > atlas->texture->width ||
                static_cast<int64_t>(r.y) + r.height > atlas->texture->height)
                throw OstrelLib::FormatError(at + ": outside the texture of " +
                                             std::to_string(atlas->texture->width) + " x " +
                                             std::to_string(atlas->texture->height));
            atlas->sprites.emplace(sprite, r);
        }
        return atlas;
    }
    case AssetType::Material:
        return ReadMaterial(ReadText(file), name);
    case AssetType::Clip: {
        const ClipFile data =
            OstrelLib::LJson::FromJson<ClipFile>(ReadText(file), true, OstrelLib::LJsonRead::Strict);
        // A length of 0 is accepted, and it is also what the record starts with.
        if (data.length < 0)
            throw OstrelLib::FormatError("$.length: negative");
        return std::make_shared<SoundClip>(SoundClip{std::string(name), data.length});
    }
    case AssetType::Template:
        break;
    }
    return nullptr;
}

// Creates the template's root under the holder and fills it from the JSON. LoadAny must have set
// mHolder for the current world first, since it is used here without a check.
SceneObject* AssetStore::Materialise(std::string_view name, const boost::json::value& json)
{
    OstrelLib::LJsonReader reader(nullptr, OstrelLib::LJsonRead::Strict);
    const boost::json::object* object = json.if_object();
    if (object == nullptr)
        reader.Fail("an object", json);
    // The object is named after the last part of the asset name, so "units/tank" gives "tank",
    // unless the file has a "name" of its own.
    const std::size_t slash = name.rfind('/');
    SceneObject& root = mHolder->GetScene().CreateObject(
        std::string(slash == std::string_view::npos ? name : name.substr(slash + 1)), mHolder.Get());
    try {
        BuildObject(root, *object, reader);
    } catch (...) {
        // Removes the half-built object so a broken template leaves nothing in the scene, then
        // passes the error on to LoadAny for the report.
        root.GetScene().Destroy(root);
        throw;
    }
    return &root;
}

// Fills one object and calls itself for its children. The object's own fields come first, then its
// components, then the children, so a component's reader runs before any child exists. On an error
// the object is left partly built, and Materialise cleans up from the root.
void AssetStore::BuildObject(SceneObject& object, const boost::json::object& json, OstrelLib::LJsonReader& r)
{
    CheckMembers(json, {"name", "active", "layer", "position", "rotation", "scale", "components", "children"},
                 r);
    if (const auto* v = json.if_contains("name")) {
        auto scope = r.Enter("name");
        std::string name;
        OstrelLib::LJsonTraits<std::string>::Read(*v, name, r);
        object.SetName(std::move(name));
    }
    if (const auto* v = json.if_contains("active")) {
        auto scope = r.Enter("active");
        bool active = true;
        OstrelLib::LJsonTraits<bool>::Read(*v, active, r);
        object.SetActive(active);
    }
    if (const auto* v = json.if_contains("layer")) {
        auto scope = r.Enter("layer");
        object.SetLayer(static_cast<int32_t>(r.Signed(*v, 0, 31)));
    }
    if (const auto* v = json.if_contains("position")) {
        auto scope = r.Enter("position");
        object.GetTransform().SetLocalPosition(ToVector3(*v, r));
    }
    if (const auto* v = json.if_contains("rotation")) {
        auto scope = r.Enter("rotation");
        object.GetTransform().SetLocalEulerAngles(ToVector3(*v, r));
    }
    if (const auto* v = json.if_contains("scale")) {
        auto scope = r.Enter("scale");
        object.GetTransform().SetLocalScale(ToVector3(*v, r));
    }
    if (const auto* v = json.if_contains("components")) {
        auto scope = r.Enter("components");
        const boost::json::array* list = v->if_array();
        if (list == nullptr)
            r.Fail("an array", *v);
        for (std::size_t i = 0; i < list->size(); ++i) {
            auto item = r.Enter(i);
            const boost::json::object* fields = (*list)[i].if_object();
            if (fields == nullptr)
                r.Fail("an object", (*list)[i]);
            // The type is checked before anything is attached, as it selects both the factory and
            // the reader.
            const auto* typeValue = fields->if_contains("type");
            if (typeValue == nullptr || !typeValue->is_string())
                r.Fail("a component with a \"type\" text", (*list)[i]);
            const std::string typeName(typeValue->get_string().c_str());
            const auto& types = ComponentTypes();
            const auto found = types.find(typeName);
            if (found == types.end()) {
                // The list of known names is needed only for the suggestion in the error text. The
                // views point at the map's keys, which stay put while it is unchanged.
                std::vector<std::string_view> known;
                for (const auto& [n, t] : types)
                    known.push_back(n);
                auto typeScope = r.Enter("type");
                r.Fail("unknown component type \"" + typeName + "\"" +
                       OstrelLib::LJsonReader::Suggest(typeName, known));
            }
            // Attached before it is read, so the component already belongs to its object when its
            // fields are set. The reader gets the whole JSON object, "type" included.
            Component& component = object.AttachComponent(found->second.create());
            found->second.read(component, *fields, r);
        }
    }
    if (const auto* v = json.if_contains("children")) {
        auto scope = r.Enter("children");
        const boost::json::array* list = v->if_array();
        if (list == nullptr)
            r.Fail("an array", *v);
        for (std::size_t i = 0; i < list->size(); ++i) {
            auto item = r.Enter(i);
            const boost::json::object* child = (*list)[i].if_object();
            if (child == nullptr)
                r.Fail("an object", (*list)[i]);
            // Created below its parent before its fields are read, so the local position, rotation
            // and scale apply relative to that parent. The name stays empty unless the child gives
            // one.
            SceneObject& made = object.GetScene().CreateObject("", &object);
            BuildObject(made, *child, r);
        }
    }
}

AssetRequest AssetStore::LoadAsync(AssetType type, std::string_view name, bool logMissing)
{
    // The whole load happens here, on the caller's time. It stands before the try so that an
    // InvalidOperationError from loading a template without a world reaches the caller and is not
    // taken for a missing frame count.
    AnyAsset asset = LoadAny(type, name, logMissing);
    try {
        const int64_t now = World::Current().FrameCount();
        // Asked for in frame 100 with one async frame, the asset shows from frame 101. With 0
        // frames the request is not counted and is done at once.
        return AssetRequest(std::move(asset), now + gAsyncFrames, gAsyncFrames > 0);
    } catch (const OstrelLib::InvalidOperationError&) {
        // Without a world there are no frames to count, so the request is finished from the start.
        return AssetRequest(std::move(asset), 0, false);
    }
}

}  // namespace Host
