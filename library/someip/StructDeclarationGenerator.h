// The C++ declarations of a SOME/IP service's structures and the block of
// compatibility defines that maps the generated type names onto C++ types.
// Declarations end their lines with LF, the defines with CR LF.
#pragma once

#include <cstddef>
#include <string>

class ISomeIpServiceCfg;
class IStructDatatype;

// n times four blanks.
std::string MakeIndent(size_t n);

// The declaration of one structure of the service: at depth 0 the type
// "Service_<service>_<Structure>", deeper a nested "<name>_s" type with a
// member of that type.
std::string GenerateStructDeclaration(const ISomeIpServiceCfg& service, const IStructDatatype& structure,
                                      size_t depth);
// The same appended to text, so that nested declarations are written in
// place rather than copied up through every level.
void AppendStructDeclaration(std::string& text, const ISomeIpServiceCfg& service, const IStructDatatype& structure,
                             size_t depth);

// The compatibility defines, the same text for every service.
std::string MakeCompatibilityDefines();
