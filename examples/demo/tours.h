#pragma once
// Each tour shows one family of the library at work, printing what a client
// would read; out is the folder for any files it writes.
#include <filesystem>

void tour_intervals(const std::filesystem::path& out);
void tour_circle(const std::filesystem::path& out);
void tour_data(const std::filesystem::path& out);
void tour_sets(const std::filesystem::path& out);
void tour_arcsets(const std::filesystem::path& out);
void tour_persist(const std::filesystem::path& out);
void tour_dictionary(const std::filesystem::path& out);
void tour_text(const std::filesystem::path& out);
