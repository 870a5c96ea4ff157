#pragma once
// The font of the windows: the Japanese texts need a font with Japanese glyph forms.

// Makes the application font the system's Japanese sans-serif (Noto Sans CJK JP, Debian
// fonts-noto-cjk) when it is installed, at the platform's default size; else leaves it.
void ApplyJapaneseFont();
