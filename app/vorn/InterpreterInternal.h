#pragma once

#include <chrono>
#include <map>
#include <string>

#include "vorn/Interpreter.h"

// What the Interpreter's own sources share; nothing else includes it.
namespace vorn::cli::interpreter {

struct Command {
  Interpreter::Handler handler;
  Interpreter::Help help;
  bool looksOnly = false;  // it only looks at the screen
  Interpreter::Check check = nullptr;
  Interpreter::Touches touches = nullptr;  // a finger's command: what it touches
};

// Every command by its name: the built-in ones (InterpreterCommands.cpp), then those registered.
std::map<std::string, Command>& commands();

// The steady clock's reading in seconds: the real time vorn waits, whatever the app's clock says.
inline double realNow() {
  return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

}  // namespace vorn::cli::interpreter
