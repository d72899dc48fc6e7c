// The texts and the one layout rule of the About box.
#pragma once

#include "generated/version.h"

#include <QString>

#include <cstdint>

namespace molvek {

// What "About ..." passes, and the description the main window sets at start.
inline constexpr char kAboutPicturePath[] = "Im/Molvek.ico";
inline constexpr const auto& kAboutVersion = kVersion;
inline constexpr char kAboutYear[] = "2019";
inline constexpr char kAboutDescription[] = "Tools for the management of plain text";

// " V" and the version: " V1.5".
[[nodiscard]] QString VersionText(const QString& version);

// The executable's file name without its extension: "/opt/x/MOLVEK.exe" -> "MOLVEK".
[[nodiscard]] QString ProgramNameOf(const QString& executable_path);

// The caption: the language's prefix, the name and the version text:
// "About MOLVEK V1.5", "Quant a MOLVEK V1.5".
[[nodiscard]] QString AboutCaption(std::int16_t language, const QString& name, const QString& version_text);

// The left edge that centres a frame of `width` in a form of `inner_width`
// (twips): 1387.5 for the About box's 5190 and 2415.
[[nodiscard]] double CenteredLeft(double inner_width, double width);

}  // namespace molvek
