// The slot order of the public interfaces: a listing written down once, the
// declarations read from the headers, and the comparison of the two. A host
// calls each operation by its place in the virtual table, so every slot must
// keep its operation with its result and parameter types.
#pragma once

#include <map>
#include <string>
#include <vector>

namespace slots {

// One virtual operation: its result type, its name ("~IName" for the
// destructor) and its parameter types, normalised by NormaliseParameter. A
// host built against one result type reads another wrongly, so the result
// type belongs to the slot as much as the parameters do.
struct Operation {
    // Empty for the destructor.
    std::string result;
    std::string name;
    std::vector<std::string> parameters;
    // Listed with '+': added after the interface's first release.
    bool appended = false;

    // "Type Name(type, type)"; "~IName()" for the destructor.
    std::string Signature() const;
};

// One interface: its own operations in declaration order, the destructor first.
struct Interface {
    std::string name;
    // The one base interface; empty for none.
    std::string base;
    std::vector<Operation> operations;
    // Where it was read from: "IParam.h", or "interface_slots.txt line 12".
    std::string origin;
};

using InterfaceMap = std::map<std::string, Interface>;

// An interface name: 'I' followed by a capital letter.
bool IsInterfaceName(const std::string& name);

// A parameter declaration as a type alone: the parameter name and a default
// value dropped, one blank between words and none before '*' and '&'
// ("const char *name" gives "const char*").
std::string NormaliseParameter(const std::string& declaration);

// A type as written before an operation's name, spelt as NormaliseParameter
// spells it ("const  char *" gives "const char*"); nothing is dropped.
std::string NormaliseType(const std::string& type);

// Reads one file of the listing into `interfaces`. Every fault of the listing
// itself is one line of `errors`, prefixed with `fileName` and the line number.
// The form, one line each ('#' begins a comment line):
//   interface IName           an interface of its own; its destructor is slot 0
//   interface IName : IBase   the base's operations come first: slot 0 is the
//                             destructor, then the base's operations after its
//                             destructor, then the lines of this block
//   ~IName()                  the first line of every block
//   Type Operation(type, type)
//                             one slot: the result type, the name and the
//                             parameter types (parameter names may stand,
//                             they are dropped)
//   + Type Operation(type)    an operation added after the interface's first
//                             release; new operations go below these, never
//                             between other lines, and never into a base
// Where an interface's description names an operation without its
// parameters, the types follow the rule it gives for the whole family: an
// index is size_t, a name or text is const char*, an identifier of a LIN frame
// or node is uint8_t.
void ReadListing(const std::string& text, const std::string& fileName, InterfaceMap* interfaces,
                 std::vector<std::string>* errors);

// Faults of the whole listing once every file is read: an operation appended
// to an interface that others derive from.
std::vector<std::string> CheckListing(const InterfaceMap& interfaces);

// Every class named I<Upper>… that the header text defines, with its virtual
// operations. Faults that stop a class from being read go into `errors`.
//
// Only the code the preprocessor keeps is read. A condition is decided when
// it is a number ("#if 0", "#if 1"), true or false, __cplusplus (defined in
// every C++ translation), one of these behind '!' or defined(), or the
// "#ifndef NAME" of an include guard (its next line is "#define NAME");
// "#elif" and "#else" follow from the branches before them. Any other
// condition depends on how the library or a host is built, which this
// reading cannot know: a virtual operation declared under one takes its
// slot in one build and not in another, so it is a fault in `errors`
// (the text is still read, so the comparison goes on). A condition without
// its "#endif", or an "#endif", "#elif" or "#else" without its "#if", is a
// fault as well.
std::vector<Interface> ReadDeclarations(const std::string& text, const std::string& fileName,
                                        std::vector<std::string>* errors);

// The operations of an interface by slot: the destructor, then the base's
// operations after its destructor, then the interface's own. An operation of
// a derived interface that repeats one of its base's takes no slot of its own.
// Empty, with a line in `errors`, when a base is unknown or the bases form a loop.
std::vector<Operation> SlotsOf(const InterfaceMap& interfaces, const std::string& name,
                               std::vector<std::string>* errors);

// Compares the declared interfaces with the listed ones: every interface on
// both sides, the same base, and slot by slot the same operation with the
// same result and parameter types. One line per difference, naming the
// interface, the slot, what the listing expects and what the header declares.
std::vector<std::string> Compare(const InterfaceMap& listed, const InterfaceMap& declared);

} // namespace slots
