#pragma once

#include <QString>

// The window speaks Chinese: its texts are laid out for one Chinese font, and Qt's own dialogs
// (the file dialog, the buttons of message boxes) take their Chinese wording.
namespace InterfaceLanguage {

// The family and pixel size the layout is spaced for: a blank is 6 pixels wide, a Chinese
// character 12, and lines are 12 pixels apart. The font holds bitmaps drawn for this size.
inline constexpr const char* kFontFamily = "AR PL UMing CN";
inline constexpr int kFontPixelSize = 12;
// The Debian package that holds that font.
inline constexpr const char* kFontPackage = "fonts-arphic-uming";

// Makes the layout's font the application font. When it is missing, another installed Chinese
// font stands in; with none at all, one warning on stderr names the package to install.
// Gives whether the layout's own font is used.
bool useInterfaceFont();

// Loads Qt's Chinese translations for its standard dialogs, whatever the user's locale.
void useChineseQtTexts();

} // namespace InterfaceLanguage
