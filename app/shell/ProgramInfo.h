// Name and version of the desktop program, as shown in its title, splash
// screen and configuration file.
#pragma once

inline constexpr char KvoProductName[] = "Kvoleth";
inline constexpr char KvoVersion[] = "1.82.001";

// Root element of the configuration file.
inline constexpr char KvoConfigurationRoot[] = "KVO_Configuration";
