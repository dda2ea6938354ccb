// The shape of one UTF-8 sequence, shared by the layer's decoders so that the
// code-page converter and the text drawing read bad text alike.
#pragma once

namespace marlevo {

// Length in bytes of a sequence started by `lead`, with the allowed range of
// its second byte; 0 when `lead` cannot start one. The ranges leave out
// overlong forms, encoded surrogate halves and anything past U+10FFFF.
int Utf8SequenceLength(unsigned char lead, unsigned char& low, unsigned char& high);

}  // namespace marlevo
