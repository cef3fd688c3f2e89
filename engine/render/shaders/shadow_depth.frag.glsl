// Depth-only: the rasteriser writes depth, nothing else is needed.
void main() {}
