// Runs every benchmark; each prints its figures as "name: value" lines.
void BenchResultList();
void BenchPlatform();
void BenchToolkit();
void BenchScanners();
void BenchClean();

int main() {
  BenchResultList();
  BenchPlatform();
  BenchToolkit();
  BenchScanners();
  BenchClean();
  return 0;
}
