// Fontconfig builds its font cache once, when the first text is measured or drawn, and keeps it
// for the life of the process without ever freeing it. The leak checker is told to ignore that
// library only, so a real leak anywhere else still fails the run.
extern "C" __attribute__((used)) const char* __lsan_default_suppressions()
{
    return "leak:libfontconfig.so\n";
}
