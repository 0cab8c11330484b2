// The library's build date, one text that the root object, the diagnostic
// library and the SOME/IP database all report.
#pragma once

inline constexpr const char* QuarvelBuildDate = "Jun  1 2022";
