// Runs every benchmark; each prints its figures as "name: value" lines.
void BenchResultList();
void BenchPlatform();

int main() {
  BenchResultList();
  BenchPlatform();
  return 0;
}
