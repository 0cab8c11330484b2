// The coded value of an ODX physical constant or physical default value:
// the physical value taken back through the data object property's
// computation method to the value that goes into the message.
#pragma once

#include <string>
#include <string_view>

class NanoXML;

// Codes physical (the text of a "PHYS-CONSTANT-VALUE" or a
// "PHYSICAL-DEFAULT-VALUE") through dop, a "DATA-OBJECT-PROP": its
// "COMPU-METHOD" (IDENTICAL, LINEAR or SCALE-LINEAR; no method reads as
// IDENTICAL), its "PHYSICAL-TYPE" and its "DIAG-CODED-TYPE". True with
// coded set to the parameter's value text: a decimal number for integer
// coded types (negative ones with their sign; the encoder takes their two's
// complement), a hex literal for float and string coded types (a string's
// bytes padded with zeros to its bit length). False with problem set to why
// the value cannot be coded. A TEXTTABLE is looked up by the caller.
bool CodeOdxPhysicalValue(const NanoXML* dop, std::string_view physical, std::string& coded, std::string& problem);

// Codes text, a value of the coded type of owner's "DIAG-CODED-TYPE" child
// as ODX writes coded values (a "TERMINATION-VALUE"), into a value text as
// CodeOdxPhysicalValue does, with no computation method between.
bool CodeOdxCodedValue(const NanoXML* owner, std::string_view text, std::string& coded, std::string& problem);

// The "COMPU-METHOD" of dop as physical = coded * factor / divisor +
// offset: true for an IDENTICAL method (or none) and a LINEAR one with a
// factor and a denominator other than 0; false for any other, with category
// set to its category.
bool ReadOdxLinearMethod(const NanoXML* dop, double& factor, double& divisor, double& offset, std::string& category);

// The internal value that physical, a number, stands for through the
// "COMPU-METHOD" of dop, unrounded: the number itself for an IDENTICAL
// method (or none), its inverse through a LINEAR method or through the
// first COMPU-SCALE of a SCALE-LINEAR method whose limits hold it. category
// is set to the method's category. False for any other method, and for a
// value that is no number, has no inverse or lies in no scale.
bool OdxInternalOfPhysical(const NanoXML* dop, std::string_view physical, double& internal, std::string& category);
