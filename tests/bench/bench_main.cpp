// Runs every benchmark; each prints its figures as "name: value" lines.
void BenchResultList();
void BenchPlatform();
void BenchToolkit();

int main() {
  BenchResultList();
  BenchPlatform();
  BenchToolkit();
  return 0;
}
