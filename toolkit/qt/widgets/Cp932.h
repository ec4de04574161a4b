// Text lengths in bytes of the Japanese ANSI code page, the unit of the fields' length limits,
// for Qt's strings.
#pragma once

#include <QString>

// ASCII (U+0000-U+007F) and half-width katakana (U+FF61-U+FF9F) take one byte, every other
// character two; a surrogate pair is one character.
int Cp932ByteLength(const QString& text);

// The part of the text that a field limited in these bytes takes when room bytes are free (a
// negative room: no limit), by the shared byte-limit rule: whole characters, up to the first
// line break.
QString Cp932FittingPart(const QString& text, int room);
