/*
 * Turns the command line into two file names, a picture size and a camera position, or into one
 * error message. The arguments are walked once from left to right, so options may stand before,
 * between or after the file names. Option values must match in full, without trailing text, and an
 * absent option leaves the caller's value in place. Values stored before an error stay stored, so
 * the result counts only when parsing returns true.
 */
#include "tools/tesmo-render/render_options.h"

#include <charconv>

#include "shared/text/number_reading.h"
#include "shared/text/text_helpers.h"

namespace tesmo::render {

namespace {

// Largest picture side we ask the GL for.
constexpr int kMaxSide = 8192;

bool ParseSize(const std::string& text, QSize& size) {
    const std::size_t x = text.find('x');
    if (x == std::string::npos) {
        return false;
    }
    int w = 0;
    int h = 0;
    const char* end = text.data() + text.size();
    // from_chars accepts no leading blank or plus sign and reports overflow as an error. The end
    // pointers catch leftovers: in "640x480x2" the height stops at the second x, short of the end.
    // A minus sign does parse, which is why the sides are also compared with 1.
    const auto [wEnd, wError] = std::from_chars(text.data(), text.data() + x, w);
    const auto [hEnd, hError] = std::from_chars(text.data() + x + 1, end, h);
    if (wError != std::errc() || hError != std::errc() || wEnd != text.data() + x || hEnd != end ||
        w < 1 || h < 1 || w > kMaxSide || h > kMaxSide) {
        return false;
    }
    size = QSize(w, h);
    return true;
}

bool ParseVector(const std::string& text, QVector3D& vector) {
    const std::vector<std::string> pieces = SplitText(text, ",");
    if (pieces.size() != 3) {
        return false;
    }
    for (int i = 0; i < 3; ++i) {
        const std::string& piece = pieces[static_cast<std::size_t>(i)];
        std::size_t used = 0;
        const double value = ReadNumber(piece, used);
        // Nothing used means no number, as for the empty middle piece of "1,,3"; fewer characters
        // used than the piece has means trailing text, as in "10m". Blanks before a number are
        // accepted.
        if (used == 0 || used != piece.size()) {
            return false;
        }
        // Stored piece by piece, so a bad third number leaves the first two already changed.
        vector[i] = static_cast<float>(value);
    }
    return true;
}

}  // namespace

bool ParseRenderOptions(const std::vector<std::string>& args, RenderOptions& options,
                        std::string& error) {
    std::vector<std::string> positional;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        // Succeeds without file names, so the caller must look at help before using model or
        // output. An error further left is reported first.
        if (arg == "--help" || arg == "-h") {
            options.help = true;
            return true;
        }
        if (arg == "--size" || arg == "--camera") {
            if (i + 1 >= args.size()) {
                error = arg + " needs a value";
                return false;
            }
            // Taken whatever it looks like, so a camera value may begin with a minus sign.
            // Advancing i keeps it from being read as a file name.
            const std::string& value = args[++i];
            const bool ok = arg == "--size" ? ParseSize(value, options.size)
                                            : ParseVector(value, options.camera);
            if (!ok) {
                error = "bad value for " + arg + ": " + value;
                return false;
            }
            continue;
        }
        if (arg.starts_with("--")) {
            error = "unknown option " + arg;
            return false;
        }
        positional.push_back(arg);
    }
    if (positional.size() != 2) {
        error = "expected MODEL.gkv and OUT.png";
        return false;
    }
    options.model = positional[0];
    options.output = positional[1];
    return true;
}

// The default camera and size are quoted here as plain words, so a change to the defaults in
// RenderOptions needs one here too.
const char* RenderUsage() {
    return "usage: tesmo-render MODEL.gkv OUT.png [--size WxH] [--camera x,y,z]\n"
           "\n"
           "Loads a model into a fresh scene lit like an area window and writes a\n"
           "picture of it as PNG. The camera stands at (15,20,10) unless --camera\n"
           "says otherwise and looks at the origin; the picture is 640x480 unless\n"
           "--size says otherwise. File names inside the model (textures, meshes,\n"
           "sub-models, the actor mesh polka05.3ds) are found relative to the\n"
           "model's folder, as the host finds them relative to a thing's folder.\n"
           "\n"
           "It needs a display for OpenGL; without one it runs itself under\n"
           "xvfb-run, so `xvfb-run -a tesmo-render ...` and a plain call both work.\n"
           "Exit status: 0 written, 1 model not loaded or picture not written,\n"
           "2 bad command line, 3 no OpenGL.\n";
}

}  // namespace tesmo::render
