#pragma once

namespace Main {
// The program's entry: command-line modes first, then the application.
int main(int argc, char** argv);
} // namespace Main
