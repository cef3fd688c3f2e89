/*
 * Program entry: runs the demo with the engine's default plugin set.
 */
#include "default_plugins.h"
#include "main.h"

int main() { return run_demo(engine::DefaultPlugins{}); }
