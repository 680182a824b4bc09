#pragma once

/// Where users find the maker, as the Help menu opens it and the About box prints it.
namespace makerAddress {
inline constexpr char webSite[] = "orvendale.example";
inline constexpr char supportPage[] = "orvendale.example/support";
inline constexpr char supportMail[] = "support@orvendale.example";
} // namespace makerAddress
