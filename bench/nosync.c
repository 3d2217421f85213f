/* LD_PRELOAD shim for the benchmark only: fsync becomes a no-op, so the engine can be compared
   like for like with baselines that do not make their output durable. */
int fsync(int fd)
{
    (void)fd;
    return 0;
}
int fdatasync(int fd)
{
    (void)fd;
    return 0;
}
