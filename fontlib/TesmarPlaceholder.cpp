// Placeholder until the library's own sources land.
