// Runs every benchmark; each prints its figures as "name: value" lines.
void BenchResultList();

int main() {
  BenchResultList();
  return 0;
}
