/*
 * Builds scene objects and part records in a target object from the lines of a model. LoadModel
 * gets the lines from the caller or a file and hands them to LoadFrom, which runs one ModelLoad
 * over them. Section headers add a node and a part, and the key lines after them change the last
 * part in the target. Once all lines are handled, parts are hung under their named parents. A unit
 * part runs a nested ModelLoad on the same target, sharing the list of open files, and a scene
 * error at any depth ends the whole load and comes back in the result.
 */
#include "host/scene/model/model_loader.h"

#include <QVector3D>

#include <algorithm>
#include <cassert>
#include <memory>
#include <random>
#include <utility>

#include "host/context/host_context.h"
#include "host/scene/model/model_files.h"
#include "host/scene/model/model_grammar.h"
#include "host/scene/model/scene_parts.h"
#include "host/scene/model/section_objects.h"
#include "host/scene/model/shape_settings.h"
#include "host/scene/table/object_table.h"
#include "platform/message_box.h"
#include "scene3d/free_form.h"
#include "scene3d/helpers.h"
#include "scene3d/node.h"
#include "scene3d/scene_error.h"
#include "shared/text/number_reading.h"
#include "shared/text/random_text.h"
#include "shared/text/text_lines.h"

namespace tesmo {

namespace {

// Parent name of parts that stay at their object's top level.
constexpr std::string_view kTopLevelParent = "DummyCube1";
// Every new scene object carries this name until its section's OName.
const std::string kPlaceholderName = "ABC";

// Thrown through nested loads to the top-level call, carrying where the
// scene error happened.
struct LoadFailure {
    std::string message;
    // Empty when the caller gave the lines instead of a file.
    std::string file;
    int line = 0;
};

// The state of one pass over one model text. A nested unit gets an instance of its own, so its
// suffix, offset, section kind and numbers don't disturb those of the outer load; only the context
// and the open files are shared.
class ModelLoad {
public:
    // The context and the open files are held by reference and must outlive the load.
    ModelLoad(const ModelLoadContext& context, std::vector<FileIdentity>& openFiles,
              const QVector3D& offset)
        : context_(context), openFiles_(openFiles), loadOffset_(offset) {}

    void Run(const std::vector<std::string>& lines, const std::string& fileName) {
        ObjectRecord& target = *context_.target;
        // Drawn once, before the first line, because OName and ParName can only match when both
        // get the same suffix. Loading the same file again draws anew, which helps to keep its
        // names apart.
        loadSuffix_ = "_" + context_.randomSyllables(3);
        // Must be taken before any line adds a part: with 4 parts in the target, this load's parts
        // start at 5.
        firstNewPart_ = target.PartCount + 1;
        for (std::size_t i = 0; i < lines.size(); ++i) {
            try {
                HandleLine(lines[i]);
            } catch (const scene3d::SceneError& error) {
                // The innermost Run adds its own file and line, counted from 1. LoadFailure is not
                // a SceneError, so outer Runs let it pass and the place stays that of the nested
                // file. Hanging is skipped then, and parts already added stay in the target.
                throw LoadFailure{error.what(), fileName, static_cast<int>(i) + 1};
            }
        }
        // Waits for the last line, since a part may name a parent whose section comes later in the
        // file.
        HangPartsUnderParents();
        // Dummy cubes are never drawn in this scene layer, so the pass that
        // hides them at run time has nothing left to do.
    }

private:
    void HandleLine(std::string_view text) {
        const ModelLine line = ParseModelLine(text);
        if (line.type == ModelLineType::Section) {
            StartSection(line.word);
        } else if (line.type == ModelLineType::Key) {
            // Numbers are read on every key line, unknown keys and plain text included, and before
            // the key is handled, because the handlers take their numbers from numbers_ and not
            // from the value.
            numbers_.Read(line.value);
            HandleKey(LookUpModelKey(line.word), line.value);
        }
    }

    void StartSection(std::string_view word) {
        // Unknown words and "connect" leave the kind at 0.
        const SectionWord section = LookUpSectionWord(word);
        // Set before the early return, as headers without a part matter too: after a camera header
        // the placement keys are ignored.
        sectionKind_ = section.kind;
        sectionRefused_ = false;
        if (!section.createsPart) {
            return;
        }
        ObjectRecord& target = *context_.target;
        if (target.PartCount >= kMaxParts) {
            // A full part list refuses the section: replacing part 301 would
            // leave a thing holding a number for a part that is gone. The
            // section's key lines are skipped with it.
            sectionRefused_ = true;
            return;
        }
        // Made before AddPart, so if making the object throws, the part list has not changed.
        std::unique_ptr<scene3d::Node> made =
            MakeSectionObject(section.kind, context_, loadSuffix_, loadOffset_);
        made->SetName(kPlaceholderName);
        // The target's Root takes ownership. The part record and latestSceneObject_ only point to
        // the node.
        scene3d::Node* node = target.Root->Add(std::move(made));
        PartRecord* part = AddPart(target);
        part->Kind = section.kind;
        part->SceneObject = node;
        latestSceneObject_ = node;
    }

    void HandleKey(ModelKey key, const std::string& value) {
        ObjectRecord& target = *context_.target;
        // Part numbers start at 1, so with a count of 0 there is no part for the key to act on.
        if (target.PartCount == 0 || sectionRefused_) {
            return;
        }
        // The last part of the target, whichever load or section added it. A section that creates
        // no part leaves the previous part in this place.
        PartRecord& part = *target.Parts[target.PartCount];
        scene3d::Node* node = part.SceneObject;
        if (node == nullptr) {
            return;
        }
        HandleCommonKey(key, value, part, *node);
        // Goes by the part's own kind, while the dummy cube and camera checks go by the latest
        // section header. Size in a cube passes HandleCommonKey without effect and is applied
        // here.
        const ShapeSetting setting = ShapeSettingFor(part.Kind, key);
        if (setting != ShapeSetting::None) {
            ApplyShapeSetting(*node, setting, numbers_);
        }
    }

    bool IsTopLevel(const PartRecord& part) const { return part.ParentName == kTopLevelParent; }

    void HandleCommonKey(ModelKey key, const std::string& value, PartRecord& part,
                         scene3d::Node& node) {
        const bool inDummyCube = sectionKind_ == PartKindDummyCube;
        const float number = static_cast<float>(numbers_.Number());
        switch (key) {
            case ModelKey::OName:
                Rename(value, part);
                break;
            case ModelKey::Name:
                part.Name = value;
                break;
            case ModelKey::ParName:
                part.ParentName = value;
                break;
            case ModelKey::Pos:
            case ModelKey::Rot:
            case ModelKey::Scale:
            case ModelKey::PosX:
            case ModelKey::PosY:
            case ModelKey::PosZ:
            case ModelKey::RotX:
            case ModelKey::RotY:
            case ModelKey::RotZ:
            case ModelKey::ScaleX:
            case ModelKey::ScaleY:
            case ModelKey::ScaleZ:
                HandlePlacementKey(key, part, node);
                break;
            case ModelKey::FrDifC:
                if (!inDummyCube) {
                    // Alpha is taken from the present material, so the line changes red, green and
                    // blue only.
                    SetFrontColour(node, {numbers_.Values(1), numbers_.Values(2),
                                          numbers_.Values(3), node.GetMaterial().front.diffuse.a});
                }
                break;
            case ModelKey::FrDifCRed:
            case ModelKey::FrDifCGreen:
            case ModelKey::FrDifCBlue:
                // Needs the three colour keys to stay next to each other in ModelKey, in this
                // order: FrDifCGreen gives 1.
                SetColourComponent(static_cast<int>(key) - static_cast<int>(ModelKey::FrDifCRed),
                                   number, inDummyCube, node);
                break;
            case ModelKey::Transparent:
                // Zero does not undo anything: the material stays as it is.
                if (!inDummyCube && numbers_.Number() != 0) {
                    scene3d::Material& material = node.EditMaterial();
                    material.blending = scene3d::BlendMode::Transparency;
                    material.textureAlpha = scene3d::TextureAlpha::TopLeftColourIsClear;
                }
                break;
            case ModelKey::ConstPos:
                // Only a value that rounds to 1 switches it on; 2 gives 0.
                part.ConstPos = RoundToInt(numbers_.Number()) == 1 ? 1 : 0;
                break;
            case ModelKey::GroupN:
                part.Group = RoundToInt(numbers_.Number());
                break;
            case ModelKey::Size:
            case ModelKey::SizeX:
                // A dummy cube has one edge length and no rows in the shape setting table, so its
                // size is set here. For other kinds ShapeSettingFor picks the setting.
                if (inDummyCube) {
                    if (auto* dummy = dynamic_cast<scene3d::DummyCube*>(&node)) {
                        dummy->SetCubeSize(number);
                    }
                }
                break;
            case ModelKey::TextureName:
                LoadTexture(value, part, node);
                break;
            case ModelKey::FormName:
                LoadForm(value, part, node);
                break;
            case ModelKey::String:
                // An empty value keeps the earlier text, whereas Name and ParName take an empty
                // value as it is.
                if (!value.empty()) {
                    part.PartString = value;
                }
                break;
            default:
                break;
        }
    }

    // Pos, Rot, Scale and their single-axis forms; camera sections ignore them.
    void HandlePlacementKey(ModelKey key, const PartRecord& part, scene3d::Node& node) {
        if (sectionKind_ == PartKindCamera) {
            return;
        }
        const float number = static_cast<float>(numbers_.Number());
        // The parent name is looked at when the position line is handled, so a ParName further
        // down does not change a position already set.
        const QVector3D offset = IsTopLevel(part) ? loadOffset_ : QVector3D();
        switch (key) {
            case ModelKey::Pos:
                node.SetPosition(Vector() + offset);
                break;
            case ModelKey::Rot:
                // Same axes as the single keys: X is roll, Y is turn and Z is pitch.
                node.SetRollAngle(numbers_.Values(1));
                node.SetTurnAngle(numbers_.Values(2));
                node.SetPitchAngle(numbers_.Values(3));
                break;
            case ModelKey::Scale:
                node.SetScale(Vector());
                break;
            case ModelKey::PosX:
            case ModelKey::PosY:
            case ModelKey::PosZ: {
                // Relies on PosX, PosY and PosZ being neighbours in ModelKey. PosY gives axis 1,
                // so "PosY=2" under an offset of (10, 20, 30) sets y to 22 and keeps x and z.
                const int axis = static_cast<int>(key) - static_cast<int>(ModelKey::PosX);
                QVector3D position = node.Position();
                position[axis] = number + offset[axis];
                node.SetPosition(position);
                break;
            }
            case ModelKey::RotX:
                node.SetRollAngle(number);
                break;
            case ModelKey::RotY:
                node.SetTurnAngle(number);
                break;
            case ModelKey::RotZ:
                node.SetPitchAngle(number);
                break;
            case ModelKey::ScaleX:
            case ModelKey::ScaleY:
            case ModelKey::ScaleZ: {
                // Needs the same neighbouring order for the Scale keys. No offset applies to a
                // scale.
                const int axis = static_cast<int>(key) - static_cast<int>(ModelKey::ScaleX);
                QVector3D scale = node.Scale();
                scale[axis] = number;
                node.SetScale(scale);
                break;
            }
            default:
                break;
        }
    }

    QVector3D Vector() const {
        return {numbers_.Values(1), numbers_.Values(2), numbers_.Values(3)};
    }

    void Rename(const std::string& value, PartRecord& part) {
        // Null until this load makes its first object, so an OName before that can't rename an
        // object of an outer load.
        if (latestSceneObject_ == nullptr) {
            return;
        }
        // "Wheel" with the suffix "_kap" becomes "Wheel_kap". If the scene already has that name,
        // a new one is built from its first three characters, "Whe".
        std::string name = value + loadSuffix_;
        if (SceneNameExists(name, *context_.sceneTop)) {
            name =
                UniqueSceneName(name.substr(0, 3), 5, *context_.sceneTop, context_.randomLetters);
        }
        latestSceneObject_->SetName(name);
        // Must match the node's name, because parents are later looked up through the part
        // records.
        part.SceneName = name;
    }

    // Component 0 is red, 1 is green and any other is blue. Ordinary parts take the value in both
    // diffuse and ambient; a dummy cube takes it in its edge colour.
    static void SetColourComponent(int component, float value, bool inDummyCube,
                                   scene3d::Node& node) {
        auto setIn = [component, value](scene3d::Colour& colour) {
            (component == 0 ? colour.r : component == 1 ? colour.g : colour.b) = value;
        };
        if (!inDummyCube) {
            scene3d::Material& material = node.EditMaterial();
            setIn(material.front.diffuse);
            setIn(material.front.ambient);
            return;
        }
        // The flag comes from the section header, not from the node, so the node's type is still
        // checked.
        if (auto* dummy = dynamic_cast<scene3d::DummyCube*>(&node)) {
            scene3d::Colour edge = dummy->EdgeColour();
            setIn(edge);
            dummy->SetEdgeColour(edge);
        }
    }

    void LoadTexture(const std::string& fileName, PartRecord& part, scene3d::Node& node) {
        if (FileExists(fileName)) {
            scene3d::Material& material = node.EditMaterial();
            material.LoadTexture(FilePath(fileName));
            material.textureEnabled = true;
            material.textureMode = scene3d::TextureMode::Modulate;
            // Recorded only once the texture has loaded; if loading throws, the part keeps its
            // earlier file name.
            part.TextureFile = fileName;
        }
        // Outside the file check on purpose of order: a sprite gets its blending, filters and full
        // white emission even when the texture file does not exist.
        if (part.Kind == PartKindSprite) {
            scene3d::Material& material = node.EditMaterial();
            material.blending = scene3d::BlendMode::Transparency;
            material.textureAlpha = scene3d::TextureAlpha::TopLeftColourIsClear;
            material.textureMode = scene3d::TextureMode::Modulate;
            material.minFilter = scene3d::TextureFilter::Nearest;
            material.magFilter = scene3d::TextureFilter::Nearest;
            material.front.emission = {1, 1, 1, 1};
            node.SetChildDrawOrder(scene3d::ChildOrder::AsAdded);
        }
    }

    void LoadForm(const std::string& fileName, PartRecord& part, scene3d::Node& node) {
        FileIdentity identity;
        // A missing file is passed over without an error and FormFile stays unset by this line. A
        // file that exists but can't be loaded as a mesh throws, and Run reports its line.
        if (!FileExists(fileName, &identity)) {
            return;
        }
        part.FormFile = fileName;
        switch (sectionKind_) {
            case PartKindFreeForm:
            case PartKindActor:
                if (auto* mesh = dynamic_cast<scene3d::FreeForm*>(&node)) {
                    LoadMesh(*mesh, fileName);
                }
                break;
            case PartKindUnit:
                // The position is read at this moment, so the unit's Pos line must come before
                // FormName to shift the nested parts.
                LoadUnit(fileName, identity, node.Position());
                break;
            default:
                break;
        }
    }

    void LoadUnit(const std::string& fileName, const FileIdentity& identity,
                  const QVector3D& position) {
        // A unit that includes a file already being loaded (itself, or a model
        // further out that includes it) would nest for ever: it stays empty.
        if (std::find(openFiles_.begin(), openFiles_.end(), identity) != openFiles_.end()) {
            return;
        }
        std::vector<std::string> lines;
        FileIdentity opened;
        // A unit file that can't be read leaves the unit empty, and the load goes on.
        if (ReadModelFile(fileName, lines, opened) != FileReading::Read) {
            return;
        }
        // The list holds just the chain of files now being read, so two units side by side may use
        // the same file. An exception skips the pop, which does no harm: it ends the whole load,
        // and the list with it.
        openFiles_.push_back(opened);
        // The unit's position becomes the nested offset. With the unit at (11, 0, 0), a top-level
        // part inside it with "Pos=2,0,0" lands at (13, 0, 0).
        ModelLoad nested(context_, openFiles_, position);
        nested.Run(lines, fileName);
        openFiles_.pop_back();
    }

    // Hangs each part of this load under the part its ParName names (with this
    // load's suffix). A parent that is the part itself or lies below it would
    // make a cycle; such a part stays where it is.
    void HangPartsUnderParents() {
        ObjectRecord& target = *context_.target;
        for (int k = firstNewPart_; k <= target.PartCount; ++k) {
            PartRecord& part = *target.Parts[k];
            if (part.ParentName == kTopLevelParent || part.SceneObject == nullptr) {
                continue;
            }
            // With the suffix "_kap", a ParName of "Body" looks for "Body_kap". A result of 0 or
            // less means no such part, and the child stays where it is.
            const int j = PartBySceneName(target, part.ParentName + loadSuffix_);
            if (j > 0 && target.Parts[j]->SceneObject != nullptr) {
                part.SceneObject->MoveTo(target.Parts[j]->SceneObject);
            }
        }
    }

    const ModelLoadContext& context_;
    std::vector<FileIdentity>& openFiles_;
    // LoadOffset: added to top-level positions; a sub-model's unit position.
    QVector3D loadOffset_;
    // LoadSuffix: "_" and three letters, appended to every OName and ParName of this load.
    std::string loadSuffix_;
    // FirstNewPart: the first part number this load added.
    int firstNewPart_ = 1;
    // SectionKind: part kind of the latest section header, 0 for none or unknown.
    int sectionKind_ = PartKindNone;
    // The latest section was refused for a full part list; its keys are skipped.
    bool sectionRefused_ = false;
    // LatestSceneObject: the scene object of this load's latest part-creating section.
    scene3d::Node* latestSceneObject_ = nullptr;
    // Values and Number of the latest key line.
    ModelNumbers numbers_;
};

// Entered once per top-level load; nested units run ModelLoad directly, so their failures travel
// up to the catch here. The read flag stays true on failure, so callers must look at error as
// well.
ModelLoadResult LoadFrom(const ModelLoadContext& context, const std::vector<std::string>& lines,
                         const std::string& fileName, std::vector<FileIdentity>& openFiles,
                         const QVector3D& offset) {
    ModelLoadResult result;
    result.read = true;
    try {
        ModelLoad(context, openFiles, offset).Run(lines, fileName);
    } catch (const LoadFailure& failure) {
        result.error = failure.message;
        result.errorFile = failure.file;
        result.errorLine = failure.line;
    }
    return result;
}

float RandomLineCoordinate(RandomSource& random) {
    std::uniform_real_distribution<float> coordinate(-5.0F, 5.0F);
    return coordinate(random);
}

}  // namespace

ModelLoadContext HostModelLoadContext(HostContext& host, ObjectRecord* target,
                                      scene3d::Node* sceneTop) {
    // The lambdas capture this reference by reference and so refer to host.random itself. They
    // stay valid after the return, but only as long as the host lives.
    RandomSource& random = host.random;
    ModelLoadContext context;
    context.target = target;
    context.sceneTop = sceneTop;
    context.randomSyllables = [&random](int count) { return RandomSyllables(random, count); };
    context.randomLetters = [&random](int count) { return RandomLetters(random, count); };
    context.randomLineCoordinate = [&random] { return RandomLineCoordinate(random); };
    context.showInformation = [](const std::string& text) {
        platform::ShowMessageBox(text, "Tesmo", platform::MessageBoxButtons::Ok,
                                 platform::MessageBoxIcon::Information);
    };
    return context;
}

ModelLoadResult LoadModel(const ModelLoadContext& context, const std::string& fileName,
                          const std::vector<std::string>* lines, float offsetX, float offsetY,
                          float offsetZ) {
    // These checks vanish in builds with NDEBUG, so callers must meet them. The overload taking a
    // HostContext tests the pointers first.
    assert(context.target != nullptr && context.target->Root != nullptr &&
           "LoadModel: expected a target object with a Root");
    assert(context.sceneTop != nullptr && "LoadModel: expected the area scene's top node");
    assert(context.randomSyllables && context.randomLetters && context.randomLineCoordinate &&
           "LoadModel: expected every random source");
    const QVector3D offset(offsetX, offsetY, offsetZ);
    std::vector<FileIdentity> openFiles;
    // Given lines take precedence and fileName is then not used. No file is open at that point, so
    // the list starts empty.
    if (lines != nullptr) {
        return LoadFrom(context, *lines, "", openFiles, offset);
    }
    std::vector<std::string> fileLines;
    FileIdentity identity;
    switch (ReadModelFile(fileName, fileLines, identity)) {
        case FileReading::Missing:
            // The message callback is optional, unlike the random sources asserted above.
            if (context.showInformation) {
                context.showInformation("File not found " + fileName);
            }
            return {};
        case FileReading::Unreadable:
            return {};
        case FileReading::Read:
            break;
    }
    // Listed before the first line is handled, so that a model naming itself as a unit is caught.
    openFiles.push_back(identity);
    return LoadFrom(context, fileLines, fileName, openFiles, offset);
}

ModelLoadResult LoadModel(HostContext& host, const std::string& fileName,
                          const std::vector<std::string>* lines, float offsetX, float offsetY,
                          float offsetZ) {
    ObjectTable& objects = host.objects;
    scene3d::Node* top = host.AreaSceneTop(objects.LoadArea);
    // LoadTarget and LoadArea must be set in the object table before the call. A missing one gives
    // an error result here instead of reaching the assertions.
    if (objects.LoadTarget == nullptr || objects.LoadTarget->Root == nullptr || top == nullptr) {
        ModelLoadResult result;
        result.error = "No object or area scene to load the model into";
        return result;
    }
    // The temporary context lives until this call returns, which covers the references the loads
    // keep to it.
    return LoadModel(HostModelLoadContext(host, objects.LoadTarget, top), fileName, lines, offsetX,
                     offsetY, offsetZ);
}

std::vector<std::string> SplitModelText(std::string_view text) {
    // A carriage return without a line feed does not end a line, so it stays in the key or value
    // text. Error line numbers count the lines as split here.
    return SplitLines(text, LoneCarriageReturn::StaysInLine);
}

}  // namespace tesmo
