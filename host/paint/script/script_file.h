#pragma once
// Drawing scripts kept in files: reading them (plain or scrambled), the scrambler
// script authors use, the background pictures scripts paint over, and the painting
// request that names all three.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include <QImage>
#include <QString>

#include "host/paint/script/drawing_script.h"
#include "shared/protocol/paint_script_request.h"

namespace tesmo::paint {

// The four bytes that open a scrambled script file.
inline constexpr std::string_view kScrambleMarker = "ZRP1";
// Fixed amount added to every scrambled byte on top of its 1-based position in the
// file. Shipped scrambled files depend on it: changing it breaks them.
inline constexpr std::uint8_t kScrambleOffset = 0x3D;
// Only this many bytes at the start of a script file are read.
inline constexpr std::size_t kMaxScriptFileBytes = 30000;

// Turns the bytes at the start of a script file into script text. Bytes after the
// marker of a scrambled file are unscrambled (the marker itself stays in front of
// the first line); the text ends at the first NUL byte.
std::string DecodeScriptBytes(std::string_view bytes);

// The scrambled file form of a plain script text: the marker, then a line break
// and the text, scrambled. The line break keeps the marker off the script's first
// line, so decoding gives the marker as a line of its own (which does nothing)
// followed by the script unchanged.
std::string ScrambleScript(std::string_view plain);

// Reads the first kMaxScriptFileBytes of a script file and decodes them; nullopt
// when the file does not exist or cannot be read.
std::optional<std::string> ReadScriptFile(const QString& path);

// A background picture for a script, in kPaintFormat. The name decides the reader:
// a name containing ".JP" (in capitals) is read as JPEG, otherwise one containing
// ".BM" as a Windows bitmap. Other names, missing files and unreadable pictures
// give a null picture, which paints no background.
QImage LoadBackgroundPicture(const QString& path);

// `PaintScriptFile` as the host runs it: reads the request's script file (lines end
// at CR LF, a lone CR or a lone LF), loads its background picture and runs the
// script with its parameters. A script file that cannot be read paints nothing:
// the result then carries an error and no picture.
ScriptRunResult RunScriptFile(const protocol::PaintScriptRequest& request,
                              const RandomDraw& random = {});

// RunScriptFile, with the picture saved at outputPath. Returns whether a file was
// written.
bool PaintScriptFile(const protocol::PaintScriptRequest& request, const QString& outputPath,
                     const RandomDraw& random = {}, std::string* error = nullptr);

}  // namespace tesmo::paint
